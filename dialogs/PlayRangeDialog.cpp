#include "dialogs/PlayRangeDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {

constexpr int kHighestMeasureEntry = 20000;

}  // namespace

CPlayRangeDialog::CPlayRangeDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CPlayRangeDialog::DoModal()
{
    return DoModalFromTable(*this, kPlayRangeTable);
}

void CPlayRangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PR_FROM, m_nFrom);
    DDV_MinMaxInt(pDX, m_nFrom, 1, kHighestMeasureEntry);
    DDX_Text(pDX, IDC_PR_TO, m_nTo);
    DDV_MinMaxInt(pDX, m_nTo, 1, kHighestMeasureEntry);
}

BOOL CPlayRangeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The up-down range holds 16 bits.
    for (UINT nID : {IDC_PR_FROM_SPIN, IDC_PR_TO_SPIN})
        if (CWnd* spin = GetDlgItem(static_cast<int>(nID))) spin->SendMessage(UDM_SETRANGE, 0, MAKELONG(m_nMaxMeasure & 0xFFFF, 1));
    SetWindowText(txtPlayRangeCaption);
    SetDlgItemText(IDC_PR_FROM_LABEL, txtPlayRangeFromLabel);
    SetDlgItemText(IDC_PR_TO_LABEL, txtPlayRangeToLabel);
    SetDlgItemText(IDC_PR_FROM_UNIT, txtPlayRangeUnit);
    SetDlgItemText(IDC_PR_TO_UNIT, txtPlayRangeUnit);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
