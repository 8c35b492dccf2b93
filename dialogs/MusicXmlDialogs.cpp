/*
 * Two small dialogs that run from their tables: one has a check box for taking the score's
 * fingering, and the other has a list of part names from which one index is chosen.
 */
#include "dialogs/MusicXmlDialogs.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CXmlImportDialog::CXmlImportDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CXmlImportDialog::DoModal()
{
    return DoModalFromTable(*this, kXmlImportTable);
}

void CXmlImportDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_XML_FINGERING, m_bFingering);
}

BOOL CXmlImportDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(txtXmlImportCaption);
    SetDlgItemText(IDC_XML_FINGERING, txtXmlImportFingering);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}

CXmlPartDialog::CXmlPartDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CXmlPartDialog::DoModal()
{
    return DoModalFromTable(*this, kXmlPartTable);
}

void CXmlPartDialog::DoDataExchange(CDataExchange* pDX)
{
    // This uses plain DDX_CBIndex, unlike DDX_ListChoice: on save, the list's current selection is
    // written to m_nPart even when none is selected.
    DDX_CBIndex(pDX, IDC_XML_PART_LIST, m_nPart);
}

BOOL CXmlPartDialog::OnInitDialog()
{
    // The entries first: the base's data exchange then selects the chosen one.
    for (const std::string& name : m_parts)
        GetDlgItem(IDC_XML_PART_LIST)->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    CDialog::OnInitDialog();
    SetWindowText(txtXmlPartCaption);
    SetDlgItemText(IDC_XML_PART_PROMPT, txtXmlPartPrompt);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
