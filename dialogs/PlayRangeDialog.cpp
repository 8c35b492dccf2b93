/*
 * Runs the play-range dialog built from kPlayRangeTable. Data exchange moves the first and last
 * measure through their edits, each checked against 1..kHighestMeasureEntry, and OnInitDialog
 * bounds both up-down controls by m_nMaxMeasure, which must be set before DoModal. The dialog is
 * not moved to any point.
 */
#include "dialogs/PlayRangeDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CPlayRangeDialog::CPlayRangeDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CPlayRangeDialog::DoModal()
{
    return DoModalFromTable(*this, kPlayRangeTable);
}

void CPlayRangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PR_FROM, m_nFrom);
    // The typed value is checked against kHighestMeasureEntry, not m_nMaxMeasure, so a typed
    // measure can lie beyond the up-down's bound.
    DDV_MinMaxInt(pDX, m_nFrom, 1, kHighestMeasureEntry);
    DDX_Text(pDX, IDC_PR_TO, m_nTo);
    DDV_MinMaxInt(pDX, m_nTo, 1, kHighestMeasureEntry);
}

BOOL CPlayRangeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetMeasureSpins(*this, {IDC_PR_FROM_SPIN, IDC_PR_TO_SPIN}, m_nMaxMeasure);
    SetWindowText(txtPlayRangeCaption);
    SetDlgItemText(IDC_PR_FROM_LABEL, txtPlayRangeFromLabel);
    SetDlgItemText(IDC_PR_TO_LABEL, txtPlayRangeToLabel);
    SetDlgItemText(IDC_PR_FROM_UNIT, txtPlayRangeUnit);
    SetDlgItemText(IDC_PR_TO_UNIT, txtPlayRangeUnit);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
