/*
 * Converts between a measure's signature and an index of kTimeSignatures, and runs the dialog that
 * lists those signatures in a drop-down. OnInitDialog formats one entry per signature and selects
 * m_nMeterChoice; data exchange reads the chosen index back.
 */
#include "dialogs/TimeSignatureDialog.h"

#include <iterator>

#include "dialogs/DialogModal.h"
#include "dialogs/ListEntries.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"
#include "song/Song.h"

// Both fields must match, since 6/4 (index 8) and 6/8 (index 14) share their beats.
int MeterChoiceOf(const Measure& measure)
{
    for (int i = 0; i < static_cast<int>(std::size(kTimeSignatures)); ++i)
        if (kTimeSignatures[i].nBeats == measure.nBeats && kTimeSignatures[i].nBeatUnit == measure.nBeatUnit) return i;
    return -1;
}

TimeSignature TimeSignatureOf(int nChoice)
{
    // Covers -1, the index of a signature outside the list, as well as any other out-of-range
    // value.
    if (nChoice < 0 || nChoice >= static_cast<int>(std::size(kTimeSignatures))) return {4, 4};
    return kTimeSignatures[nChoice];
}

CTimeSignatureDialog::CTimeSignatureDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CTimeSignatureDialog::DoModal()
{
    return DoModalFromTable(*this, kTimeSignatureTable);
}

void CTimeSignatureDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_ListChoice(pDX, IDC_METER_LIST, m_nMeterChoice);
}

BOOL CTimeSignatureDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::vector<std::string> entries;
    // Entries are written in array order, so a list index is the same as an index of
    // kTimeSignatures.
    for (const TimeSignature& sig : kTimeSignatures) {
        CString entry;
        entry.Format(txtMeterEntry, sig.nBeats, sig.nBeatUnit);
        entries.push_back(entry.str());
    }
    FillList(*this, IDC_METER_LIST, entries, m_nMeterChoice);
    SetWindowText(txtMeterCaption);
    SetDlgItemText(IDC_METER_PROMPT, txtMeterPrompt);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
