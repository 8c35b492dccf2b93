/*
 * Shows the about box from its control table: OnInitDialog sets the caption, the second line and
 * the OK text, and data exchange puts m_strVersion in the version field.
 */
#include "dialogs/AboutDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CAboutDialog::CAboutDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CAboutDialog::DoModal()
{
    return DoModalFromTable(*this, kAboutTable);
}

void CAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ABOUT_VERSION, m_strVersion);
}

BOOL CAboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(txtAboutCaption);
    SetDlgItemText(IDC_ABOUT_LINE2, txtAboutLine2);
    SetDlgItemText(IDOK, txtDialogOk);
    return TRUE;
}
