/*
 * Runs the one-number dialog built from kNumberInputTable. Data exchange moves m_nValue through
 * the edit, and OnInitDialog picks the up-down range from m_nMode, so the mode must be set before
 * DoModal.
 */
#include "dialogs/NumberInputDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CNumberInputDialog::CNumberInputDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CNumberInputDialog::DoModal()
{
    return DoModalFromTable(*this, kNumberInputTable);
}

void CNumberInputDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NUMBER_VALUE, m_nValue);
}

BOOL CNumberInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Any mode other than kTempo takes the hand-position range.
    const bool bTempo = m_nMode == kTempo;
    if (CWnd* spin = GetDlgItem(IDC_NUMBER_SPIN))
        spin->SendMessage(UDM_SETRANGE, 0, bTempo ? MAKELONG(kHighestTempo, kLowestTempo) : MAKELONG(kHighestHandPosition, kLowestHandPosition));
    SetWindowText(txtNumberCaption);
    SetDlgItemText(IDC_NUMBER_PROMPT, txtNumberPrompt);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
