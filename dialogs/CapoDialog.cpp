/*
 * The capo dialog lists "no capo" and then one entry per fret up to kHighestCapoFret, and
 * exchanges the chosen list index in m_nCapoChoice, where the index is the fret itself.
 */
#include "dialogs/CapoDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/ListEntries.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CCapoDialog::CCapoDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CCapoDialog::DoModal()
{
    return DoModalFromTable(*this, kCapoTable);
}

void CCapoDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_ListChoice(pDX, IDC_CAPO_LIST, m_nCapoChoice);
}

BOOL CCapoDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Entry 0 is no capo, so entry k is fret k: thirteen entries in all, for frets 0..12.
    std::vector<std::string> entries{txtCapoNone.Get()};
    for (int nFret = 1; nFret <= kHighestCapoFret; ++nFret) {
        CString entry;
        entry.Format(txtCapoFret, nFret);
        entries.push_back(entry.str());
    }
    // With the default m_nCapoChoice of -1, no entry is selected.
    FillList(*this, IDC_CAPO_LIST, entries, m_nCapoChoice);
    SetWindowText(txtCapoCaption);
    SetDlgItemText(IDC_CAPO_PROMPT, txtCapoPrompt);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
