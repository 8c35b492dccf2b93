/*
 * Runs the note-properties dialog built from kNotePropertiesTable and turns one note's fixed
 * finger, string, position, harmonic, half-speed and staccato fields into the dialog's members.
 * SetFromNote fills the members from a Note. Data exchange moves them to and from three radio
 * groups, the position edit and two check boxes. The members must be set, through SetFromNote or
 * directly, before DoModal, because the exchange reads them to set the controls. OnInitDialog
 * places the dialog at m_ptScreen, gives the position up-down its range and labels every control
 * from the text table.
 */
#include "dialogs/NotePropertiesDialog.h"

#include <initializer_list>

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {

// Bounds the position three ways: SetFromNote, the edit's validation and the up-down range; a
// stored position outside 1..19 shows as 0, none.
constexpr int kHighestPosition = 19;

// Buttons labelled with a number; the same number, the same label.
constexpr struct {
    int nID;
    // Formatted into txtNotePropsNumber, so IDC_STRING_3 and IDC_HARMONIC_FRET3 both get the label
    // of 3.
    int nNumber;
} kNumberedButtons[] = {
    {IDC_FINGER_OPEN, 0}, {IDC_FINGER_1, 1},       {IDC_FINGER_2, 2},       {IDC_FINGER_3, 3},
    {IDC_FINGER_4, 4},    {IDC_STRING_1, 1},       {IDC_STRING_2, 2},       {IDC_STRING_3, 3},
    {IDC_STRING_4, 4},    {IDC_STRING_5, 5},       {IDC_STRING_6, 6},       {IDC_HARMONIC_FRET3, 3},
    {IDC_HARMONIC_FRET4, 4}, {IDC_HARMONIC_FRET5, 5}, {IDC_HARMONIC_FRET7, 7}, {IDC_HARMONIC_FRET9, 9},
    {IDC_HARMONIC_FRET12, 12},
};

// Looks for the node fret in kNaturalHarmonics from index 1, because radio index 0 is "none"; a
// fret the table does not hold also gives 0, so the dialog shows no harmonic.
int HarmonicChoiceOf(int nNodeFret)
{
    for (int k = 1; k <= kNaturalHarmonicChoices; ++k)
        if (kNaturalHarmonics[k].nNodeFret == nNodeFret) return k;
    return 0;
}

}  // namespace

CNotePropertiesDialog::CNotePropertiesDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CNotePropertiesDialog::DoModal()
{
    return DoModalFromTable(*this, kNotePropertiesTable);
}

void CNotePropertiesDialog::SetFromNote(const Note& note)
{
    // nHarmonic is -1 for no harmonic; otherwise the hundreds hold the finger choice as a radio
    // index and the rest the node fret, so 312 gives finger choice 3 (finger 2) and fret 12.
    // Without a harmonic, nUserFinger 0..4 moves up one to choices 1..5, and anything else becomes
    // 0.
    const bool harmonic = note.nHarmonic != -1;
    // A harmonic keeps its finger choice in its hundreds.
    if (harmonic) m_nFingerChoice = note.nHarmonic / 100;
    else m_nFingerChoice = note.nUserFinger >= 0 && note.nUserFinger <= 4 ? note.nUserFinger + 1 : 0;
    // Strings 1..6 are radio indexes 1..6 as they stand, since index 0 is "none"; other values
    // show as none.
    m_nStringChoice = note.nUserString >= 1 && note.nUserString <= 6 ? note.nUserString : 0;
    m_nHarmonicChoice = harmonic ? HarmonicChoiceOf(note.nHarmonic % 100) : 0;
    m_nPosition = note.nPosition >= 1 && note.nPosition <= kHighestPosition ? note.nPosition : 0;
    // Only exactly 1 counts as set; any other value leaves the box unchecked.
    m_bHalfSpeed = note.nHalfSpeed == 1;
    m_bStaccato = note.chStaccato == 1;
}

void CNotePropertiesDialog::DoDataExchange(CDataExchange* pDX)
{
    // Each radio index counts from the group's FirstRadio row, so the rows of
    // kNotePropertiesControls must stay in choice order: IDC_FINGER_2, for one, is index 3.
    DDX_Radio(pDX, IDC_FINGER_NONE, m_nFingerChoice);
    DDX_Radio(pDX, IDC_STRING_NONE, m_nStringChoice);
    DDX_Text(pDX, IDC_POSITION, m_nPosition);
    // Validation allows 0 as well as 1..19, because 0 means no fixed position.
    DDV_MinMaxInt(pDX, m_nPosition, 0, kHighestPosition);
    DDX_Radio(pDX, IDC_HARMONIC_NONE, m_nHarmonicChoice);
    DDX_Check(pDX, IDC_HALF_SPEED, m_bHalfSpeed);
    DDX_Check(pDX, IDC_STACCATO, m_bStaccato);
}

BOOL CNotePropertiesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    MoveDialogTo(*this, m_ptScreen);
    // UDM_SETRANGE takes the upper bound in the low word and the lower bound in the high one, so
    // MAKELONG(19, 0) gives 0..19, the same range as the validation.
    if (CWnd* spin = GetDlgItem(IDC_POSITION_SPIN)) spin->SendMessage(UDM_SETRANGE, 0, MAKELONG(kHighestPosition, 0));
    SetWindowText(txtNotePropsCaption);
    SetDlgItemText(IDC_FINGER_GROUP, txtNotePropsFingerGroup);
    SetDlgItemText(IDC_STRING_GROUP, txtNotePropsStringGroup);
    SetDlgItemText(IDC_HARMONIC_GROUP, txtNotePropsHarmonicGroup);
    for (int nID : std::initializer_list<int>{IDC_FINGER_NONE, IDC_STRING_NONE, IDC_HARMONIC_NONE})
        SetDlgItemText(nID, txtNotePropsNone);
    // Each numbered button shows its own number, so IDC_HARMONIC_FRET12 reads as 12.
    for (const auto& button : kNumberedButtons) {
        CString label;
        label.Format(txtNotePropsNumber, button.nNumber);
        SetDlgItemText(button.nID, label);
    }
    SetDlgItemText(IDC_POSITION_LABEL, txtNotePropsPosition);
    SetDlgItemText(IDC_STACCATO, txtNotePropsStaccato);
    SetDlgItemText(IDC_HALF_SPEED, txtNotePropsHalfSpeed);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
