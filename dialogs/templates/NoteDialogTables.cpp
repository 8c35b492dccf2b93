// The tables of the dialogs opened for one note: the warning notice, its properties, its link to
// the next note.
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"

namespace {

using K = ControlKind;

// OK is the first row, so it is the first control in tab order. The bitmap row carries IDB_WARNING
// as its image, which the writer stores as a resource number instead of text.
constexpr ControlRow kNoteWarningControls[] = {
    {IDOK, K::OkButton, 44, 77, 50, 14},
    {IDC_WARNING_TEXT, K::Label, 25, 7, 104, 64},
    {IDC_WARNING_PICTURE, K::Bitmap, 1, 5, 18, 21, IDB_WARNING},
};

// Each column starts with a FirstRadio "none", and the rows must keep the index order
// CNotePropertiesDialog uses. The string and harmonic columns jump from y 17 to 43, so string 1
// and the first harmonic sit level with finger 1, one row below the open-string radio. The group
// boxes follow their radios.
constexpr ControlRow kNotePropertiesControls[] = {
    {IDC_FINGER_NONE, K::FirstRadio, 11, 17, 25, 10},
    {IDC_FINGER_OPEN, K::Radio, 11, 30, 25, 10},
    {IDC_FINGER_1, K::Radio, 11, 43, 25, 10},
    {IDC_FINGER_2, K::Radio, 11, 56, 25, 10},
    {IDC_FINGER_3, K::Radio, 11, 69, 25, 10},
    {IDC_FINGER_4, K::Radio, 11, 82, 25, 10},
    {IDC_FINGER_GROUP, K::GroupBox, 2, 5, 39, 119},
    {IDC_STRING_NONE, K::FirstRadio, 53, 17, 25, 10},
    {IDC_STRING_1, K::Radio, 53, 43, 25, 10},
    {IDC_STRING_2, K::Radio, 53, 56, 25, 10},
    {IDC_STRING_3, K::Radio, 53, 69, 25, 10},
    {IDC_STRING_4, K::Radio, 53, 82, 25, 10},
    {IDC_STRING_5, K::Radio, 53, 95, 25, 10},
    {IDC_STRING_6, K::Radio, 53, 108, 25, 10},
    {IDC_STRING_GROUP, K::GroupBox, 45, 5, 39, 119},
    {IDC_HARMONIC_NONE, K::FirstRadio, 96, 17, 25, 10},
    {IDC_HARMONIC_FRET3, K::Radio, 96, 43, 25, 10},
    {IDC_HARMONIC_FRET4, K::Radio, 96, 56, 25, 10},
    {IDC_HARMONIC_FRET5, K::Radio, 96, 69, 25, 10},
    {IDC_HARMONIC_FRET7, K::Radio, 96, 82, 25, 10},
    {IDC_HARMONIC_FRET9, K::Radio, 96, 95, 25, 10},
    {IDC_HARMONIC_FRET12, K::Radio, 96, 108, 25, 10},
    {IDC_HARMONIC_GROUP, K::GroupBox, 88, 5, 39, 119},
    {IDC_POSITION, K::NumberEdit, 131, 16, 40, 14},
    {IDC_POSITION_SPIN, K::UpDown, 167, 17, 9, 14},
    {IDC_POSITION_LABEL, K::Label, 131, 5, 47, 8},
    {IDC_STACCATO, K::CheckBox, 131, 41, 47, 10},
    {IDC_HALF_SPEED, K::CheckBox, 131, 58, 47, 10},
    {IDOK, K::OkButton, 137, 82, 32, 14},
    {IDCANCEL, K::CancelButton, 137, 98, 32, 14},
};

// The radio order slur, slide, remove gives m_nLinkChoice its values 0, 1 and 2.
constexpr ControlRow kNoteLinkControls[] = {
    {IDC_LINK_SLUR, K::FirstRadio, 30, 26, 65, 10},
    {IDC_LINK_SLIDE, K::Radio, 30, 42, 65, 10},
    {IDC_LINK_REMOVE, K::Radio, 30, 58, 65, 10},
    {IDC_LINK_GROUP, K::GroupBox, 9, 10, 102, 67},
    {IDOK, K::OkButton, 118, 14, 39, 14},
    {IDCANCEL, K::CancelButton, 118, 32, 39, 14},
};

}  // namespace

const DialogTable kNoteWarningTable{"CNoteWarningDialog", false, 135, 97, kNoteWarningControls};
// The only table whose flag is true, so it is written in the extended layout, with 32-bit ids and
// font weight, italic and charset fields.
const DialogTable kNotePropertiesTable{"CNotePropertiesDialog", true, 179, 131, kNotePropertiesControls};
const DialogTable kNoteLinkTable{"CNoteLinkDialog", false, 165, 89, kNoteLinkControls};
