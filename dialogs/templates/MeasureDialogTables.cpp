// The tables of the dialogs that ask about measures and about notes left without fingering: the
// finger/string dialog, the measure-range dialog and the play-range dialog.
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"

namespace {

using K = ControlKind;

// Each row holds id, kind, x, y, width and height in dialog units, and the row order is the order
// of creation and tabbing. Each radio group starts at its FirstRadio row, which is index 0 for
// that group: the finger group has five radios, open and fingers 1..4, and no "none" entry, and
// the string group has six.
constexpr ControlRow kFingerStringControls[] = {
    {IDC_FS_OPEN, K::FirstRadio, 24, 32, 20, 10},
    {IDC_FS_FINGER_1, K::Radio, 24, 46, 20, 10},
    {IDC_FS_FINGER_1 + 1, K::Radio, 24, 60, 20, 10},
    {IDC_FS_FINGER_1 + 2, K::Radio, 24, 74, 20, 10},
    {IDC_FS_FINGER_4, K::Radio, 24, 88, 20, 10},
    {IDC_FS_FINGER_GROUP, K::GroupBox, 11, 16, 39, 118},
    {IDC_FS_STRING_1, K::FirstRadio, 69, 46, 20, 10},
    {IDC_FS_STRING_1 + 1, K::Radio, 69, 60, 20, 10},
    {IDC_FS_STRING_1 + 2, K::Radio, 69, 74, 20, 10},
    {IDC_FS_STRING_1 + 3, K::Radio, 69, 88, 20, 10},
    {IDC_FS_STRING_1 + 4, K::Radio, 69, 103, 20, 10},
    {IDC_FS_STRING_6, K::Radio, 69, 117, 20, 10},
    {IDC_FS_STRING_GROUP, K::GroupBox, 57, 16, 39, 118},
    {IDOK, K::OkButton, 106, 20, 36, 14},
    {IDCANCEL, K::CancelButton, 106, 38, 36, 14},
    {IDC_FS_PROMPT, K::PlainLabel, 3, 4, 149, 8},
};

// Each up-down row comes right after the edit it sits beside. OK is an OkButtonGroup here, where
// the finger/string dialog uses OkButton, so the two kinds give it different styles.
constexpr ControlRow kMeasureRangeControls[] = {
    {IDC_MR_FROM, K::NumberEdit, 26, 38, 33, 14},
    {IDC_MR_FROM_SPIN, K::UpDown, 55, 38, 9, 14},
    {IDC_MR_TO, K::NumberEdit, 26, 59, 33, 14},
    {IDC_MR_TO_SPIN, K::UpDown, 55, 60, 9, 14},
    {IDC_MR_FROM_UNIT, K::Label, 63, 42, 69, 8},
    {IDC_MR_TO_UNIT, K::Label, 63, 62, 69, 8},
    {IDC_MR_RANGE_GROUP, K::GroupBox, 6, 24, 131, 58},
    {IDC_MR_TARGET, K::NumberEdit, 26, 99, 33, 14},
    {IDC_MR_TARGET_SPIN, K::UpDown, 55, 99, 9, 14},
    {IDC_MR_TARGET_LABEL, K::Label, 10, 88, 84, 8},
    {IDC_MR_TARGET_UNIT, K::Label, 63, 102, 37, 8},
    {IDOK, K::OkButtonGroup, 104, 91, 33, 14},
    {IDCANCEL, K::CancelButton, 104, 107, 33, 14},
    {IDC_MR_PROMPT, K::PlainLabel, 5, 7, 139, 8},
};

// Each measure's controls run edit, up-down, label, unit; the dialog has no prompt, and OK and
// Cancel sit side by side at y 60.
constexpr ControlRow kPlayRangeControls[] = {
    {IDC_PR_FROM, K::NumberEdit, 75, 13, 31, 14},
    {IDC_PR_FROM_SPIN, K::UpDown, 101, 14, 9, 14},
    {IDC_PR_FROM_LABEL, K::Label, 21, 17, 50, 8},
    {IDC_PR_FROM_UNIT, K::Label, 111, 17, 21, 8},
    {IDC_PR_TO, K::NumberEdit, 75, 33, 31, 14},
    {IDC_PR_TO_SPIN, K::UpDown, 101, 33, 9, 14},
    {IDC_PR_TO_LABEL, K::Label, 21, 37, 50, 8},
    {IDC_PR_TO_UNIT, K::Label, 111, 37, 21, 8},
    {IDOK, K::OkButton, 18, 60, 50, 14},
    {IDCANCEL, K::CancelButton, 76, 60, 50, 14},
};

}  // namespace

// Fields: class name, the extended-layout flag, then width and height in dialog units; false
// selects the plain template layout in WriteDialogTemplate.
const DialogTable kFingerStringTable{"CFingerStringDialog", false, 153, 137, kFingerStringControls};
const DialogTable kMeasureRangeTable{"CMeasureRangeDialog", false, 145, 131, kMeasureRangeControls};
const DialogTable kPlayRangeTable{"CPlayRangeDialog", false, 146, 93, kPlayRangeControls};
