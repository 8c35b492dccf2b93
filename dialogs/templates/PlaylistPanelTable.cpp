// The playlist's panel, shown inside the file dialog: resource 156, whose texts are its own.
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {

using K = ControlKind;

const ControlRow kPlaylistPanelControls[] = {
    {IDC_PL_LIST, K::ListBox, 7, 9, 212, 132},
    {0xFFFF, K::Label, 7, 0, 90, 8, 0, &txtPlaylistSelected},  // 45 wide cuts the text in our font
    {IDC_PL_ADD_ALL, K::PushButton, 228, 9, 50, 14, 0, &txtPlaylistAddAll},
    {IDC_PL_REMOVE_ALL, K::PushButton, 228, 25, 50, 14, 0, &txtPlaylistRemoveAll},
    {IDC_PL_REMOVE, K::PushButton, 228, 41, 50, 14, 0, &txtPlaylistRemove},
    {IDC_PL_UP, K::PushButton, 228, 57, 50, 14, 0, &txtPlaylistUp},
    {IDC_PL_DOWN, K::PushButton, 228, 73, 50, 14, 0, &txtPlaylistDown},
    {IDC_PL_OK, K::PushButton, 228, 97, 50, 14, 0, &txtPlaylistOk},
    {IDC_PL_CANCEL, K::PushButton, 228, 113, 50, 14, 0, &txtPlaylistCancel},
    {IDC_PL_RANDOM, K::CheckBox, 228, 131, 47, 10, 0, &txtPlaylistRandom},
};

}  // namespace

const DialogTable kPlaylistPanelTable{"CFileDialogPanel", false, 299, 150, kPlaylistPanelControls, kPanelStyle};
