// The tables of the song-settings dialogs (capo, time signature, instrument and octave, a number,
// tuning, key signature) and of the about box.
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"

namespace {

using K = ControlKind;

// OK and Cancel come first, ahead of the list in tab order. A drop-down's height, 222 here, covers
// its open list and not just the closed box.
constexpr ControlRow kCapoControls[] = {
    {IDOK, K::OkButton, 93, 22, 43, 14},
    {IDCANCEL, K::CancelButton, 93, 39, 43, 14},
    {IDC_CAPO_LIST, K::DropDownList, 9, 22, 70, 222},
    {IDC_CAPO_PROMPT, K::Label, 9, 10, 112, 8},
};

// The same layout as the capo dialog; the list is 238 high for the 21 signatures.
constexpr ControlRow kTimeSignatureControls[] = {
    {IDOK, K::OkButton, 83, 23, 40, 14},
    {IDCANCEL, K::CancelButton, 83, 40, 40, 14},
    {IDC_METER_LIST, K::DropDownList, 7, 23, 65, 238},
    {IDC_METER_PROMPT, K::Label, 7, 8, 114, 8},
};

// The instrument frame is a PlainGroupBox and the octave frame a GroupBox; the three octave radios
// count from IDC_OCTAVE_NONE.
constexpr ControlRow kInstrumentControls[] = {
    {IDC_INSTRUMENT_LIST, K::DropDownList, 28, 27, 137, 152},
    {IDC_INSTRUMENT_GROUP, K::PlainGroupBox, 10, 9, 171, 44},
    {IDC_OCTAVE_NONE, K::FirstRadio, 28, 79, 65, 10},
    {IDC_OCTAVE_UP, K::Radio, 28, 91, 65, 10},
    {IDC_OCTAVE_DOWN, K::Radio, 28, 103, 65, 10},
    {IDC_OCTAVE_GROUP, K::GroupBox, 10, 66, 96, 54},
    {IDOK, K::OkButton, 125, 79, 43, 14},
    {IDCANCEL, K::CancelButton, 125, 97, 43, 14},
};

// The edit is 16 high and its up-down 14; the prompt comes last in tab order although it sits at
// the top.
constexpr ControlRow kNumberInputControls[] = {
    {IDC_NUMBER_VALUE, K::NumberEdit, 6, 27, 40, 16},
    {IDC_NUMBER_SPIN, K::UpDown, 46, 27, 9, 14},
    {IDOK, K::OkButton, 66, 27, 35, 14},
    {IDCANCEL, K::CancelButton, 102, 27, 35, 14},
    {IDC_NUMBER_PROMPT, K::Label, 3, 3, 133, 19},
};

// The lists from the sixth string up to the first, then their labels the same way up.
constexpr ControlRow kTuningControls[] = {
    {IDC_TUNING_LIST1 + 5, K::DropDownList, 26, 113, 60, 73},
    {IDC_TUNING_LABEL1 + 5, K::Label, 9, 116, 13, 8},
    {IDOK, K::OkButton, 95, 14, 42, 14},
    {IDCANCEL, K::CancelButton, 95, 33, 42, 14},
    {IDC_TUNING_LIST1 + 4, K::DropDownList, 26, 93, 60, 73},
    {IDC_TUNING_LIST1 + 3, K::DropDownList, 26, 73, 60, 73},
    {IDC_TUNING_LIST1 + 2, K::DropDownList, 26, 53, 60, 73},
    {IDC_TUNING_LIST1 + 1, K::DropDownList, 26, 33, 60, 73},
    {IDC_TUNING_LIST1, K::DropDownList, 26, 13, 60, 73},
    {IDC_TUNING_LABEL1 + 4, K::Label, 9, 96, 13, 8},
    {IDC_TUNING_LABEL1 + 3, K::Label, 9, 76, 13, 8},
    {IDC_TUNING_LABEL1 + 2, K::Label, 9, 56, 13, 8},
    {IDC_TUNING_LABEL1 + 1, K::Label, 9, 36, 13, 8},
    {IDC_TUNING_LABEL1, K::Label, 9, 16, 13, 8},
};

// The same positions as the capo dialog, with a longer open list.
constexpr ControlRow kKeySignatureControls[] = {
    {IDOK, K::OkButton, 93, 22, 43, 14},
    {IDCANCEL, K::CancelButton, 93, 39, 43, 14},
    {IDC_KEY_LIST, K::DropDownList, 9, 22, 70, 270},
    {IDC_KEY_PROMPT, K::Label, 9, 10, 126, 8},
};

// The icon row takes IDR_MAINFRAME as its image, and only OK can take focus.
constexpr ControlRow kAboutControls[] = {
    {IDC_ABOUT_ICON, K::Icon, 11, 17, 20, 20, IDR_MAINFRAME},
    {IDC_ABOUT_VERSION, K::LabelNoPrefix, 40, 10, 119, 8},
    {IDC_ABOUT_LINE2, K::Label, 40, 25, 119, 8},
    {IDOK, K::OkButtonGroup, 178, 7, 50, 14},
};

}  // namespace

// Capo and key signature share the same layout and so the same 145 by 65 size.
const DialogTable kCapoTable{"CCapoDialog", false, 145, 65, kCapoControls};
const DialogTable kAboutTable{"CAboutDialog", false, 235, 55, kAboutControls};
const DialogTable kTimeSignatureTable{"CTimeSignatureDialog", false, 131, 67, kTimeSignatureControls};
const DialogTable kInstrumentTable{"CInstrumentDialog", false, 194, 133, kInstrumentControls};
const DialogTable kNumberInputTable{"CNumberInputDialog", false, 143, 49, kNumberInputControls};
const DialogTable kTuningTable{"CTuningDialog", false, 147, 139, kTuningControls};
const DialogTable kKeySignatureTable{"CKeySignatureDialog", false, 145, 65, kKeySignatureControls};
