// The dialogs of a MusicXML import: its option, and the choice among several guitar parts.
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"

namespace {

using K = ControlKind;

constexpr ControlRow kXmlImportControls[] = {
    {IDC_XML_FINGERING, K::CheckBox, 10, 12, 120, 10},
    {IDOK, K::OkButtonGroup, 28, 34, 44, 14},
    {IDCANCEL, K::CancelButton, 78, 34, 44, 14},
};

constexpr ControlRow kXmlPartControls[] = {
    {IDC_XML_PART_PROMPT, K::Label, 8, 8, 164, 8},
    {IDC_XML_PART_LIST, K::DropDownList, 8, 20, 164, 80},
    {IDOK, K::OkButtonGroup, 72, 42, 48, 14},
    {IDCANCEL, K::CancelButton, 124, 42, 48, 14},
};

}  // namespace

const DialogTable kXmlImportTable{"CXmlImportDialog", false, 150, 56, kXmlImportControls};
const DialogTable kXmlPartTable{"CXmlPartDialog", false, 180, 64, kXmlPartControls};
