/*
 * The finger/string dialog opens at m_ptScreen, greys the button group the mode marks as known,
 * labels every button, and exchanges the checked button of each group as an index from 0.
 */
#include "dialogs/FingerStringDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CFingerStringDialog::CFingerStringDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CFingerStringDialog::DoModal()
{
    return DoModalFromTable(*this, kFingerStringTable);
}

void CFingerStringDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_FS_OPEN, m_nFingerChoice);
    DDX_Radio(pDX, IDC_FS_STRING_1, m_nStringChoice);
}

BOOL CFingerStringDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    MoveDialogTo(*this, m_ptScreen);
    // kMissingFinger greys the string group and kMissingString greys the finger group;
    // kMissingBoth greys neither. Each loop walks the IDs from the group box to its last button.
    if (m_nMode == kMissingFinger)
        for (UINT nID = IDC_FS_STRING_GROUP; nID <= IDC_FS_STRING_6; ++nID) DisableControl(*this, nID);
    if (m_nMode == kMissingString)
        for (UINT nID = IDC_FS_FINGER_GROUP; nID <= IDC_FS_FINGER_4; ++nID) DisableControl(*this, nID);
    SetWindowText(txtFingerStringCaption);
    SetDlgItemText(IDC_FS_PROMPT, txtFingerStringPrompt);
    SetDlgItemText(IDC_FS_FINGER_GROUP, txtFingerStringFingerGroup);
    SetDlgItemText(IDC_FS_STRING_GROUP, txtFingerStringStringGroup);
    // The open string is finger 0; finger k and string k share the label k.
    for (int k = 0; k <= 6; ++k) {
        CString label;
        label.Format(txtNotePropsNumber, k);
        if (k <= 4) SetDlgItemText(static_cast<int>(IDC_FS_OPEN) + k, label);
        if (k >= 1) SetDlgItemText(static_cast<int>(IDC_FS_STRING_1) + k - 1, label);
    }
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
