/*
 * The instrument dialog builds its program list by splitting sixteen family texts at '|', and
 * exchanges the chosen program index and the checked octave button. OctaveChoiceOf and
 * OctaveShiftOf convert between button indices and shifts through kOctaveShifts.
 */
#include "dialogs/InstrumentDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/ListEntries.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {

// One text per family of eight programs, in program order.
const ScrambledText* const kInstrumentFamilies[] = {
    &txtInstruments1,  &txtInstruments2,  &txtInstruments3,  &txtInstruments4,
    &txtInstruments5,  &txtInstruments6,  &txtInstruments7,  &txtInstruments8,
    &txtInstruments9,  &txtInstruments10, &txtInstruments11, &txtInstruments12,
    &txtInstruments13, &txtInstruments14, &txtInstruments15, &txtInstruments16,
};

constexpr int kOctaveShifts[] = {0, 1, -1};  // by button

}  // namespace

int OctaveChoiceOf(int nOctaveShift)
{
    // This is a linear search of the three shifts: a shift of -1 gives button 2, and a shift of 2
    // matches none and gives -1.
    for (int i = 0; i < 3; ++i)
        if (kOctaveShifts[i] == nOctaveShift) return i;
    return -1;
}

int OctaveShiftOf(int nChoice, int nCurrent)
{
    // A choice of -1 (no button checked) returns nCurrent, so a shift that OctaveChoiceOf could
    // not show comes back unchanged.
    return nChoice >= 0 && nChoice < 3 ? kOctaveShifts[nChoice] : nCurrent;
}

CInstrumentDialog::CInstrumentDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CInstrumentDialog::DoModal()
{
    return DoModalFromTable(*this, kInstrumentTable);
}

void CInstrumentDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_ListChoice(pDX, IDC_INSTRUMENT_LIST, m_nProgramChoice);
    DDX_Radio(pDX, IDC_OCTAVE_NONE, m_nOctaveChoice);
}

BOOL CInstrumentDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::vector<std::string> names;
    // Names are added family by family in program order, so the list index is the MIDI program
    // number when each text splits into eight names.
    for (const ScrambledText* family : kInstrumentFamilies)
        for (std::string& name : SplitEntries(*family)) names.push_back(std::move(name));
    FillList(*this, IDC_INSTRUMENT_LIST, names, m_nProgramChoice);
    SetWindowText(txtInstrumentCaption);
    SetDlgItemText(IDC_INSTRUMENT_GROUP, txtInstrumentGroup);
    SetDlgItemText(IDC_OCTAVE_GROUP, txtOctaveGroup);
    SetDlgItemText(IDC_OCTAVE_NONE, txtOctaveNone);
    SetDlgItemText(IDC_OCTAVE_UP, txtOctaveUp);
    SetDlgItemText(IDC_OCTAVE_DOWN, txtOctaveDown);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
