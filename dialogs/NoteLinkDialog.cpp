/*
 * Runs the note-link dialog from an in-memory table: DoModal hands kNoteLinkTable to
 * DoModalFromTable, OnInitDialog moves the dialog to m_ptScreen and sets every caption from the
 * text table, and data exchange maps the three radio buttons to m_nLinkChoice.
 */
#include "dialogs/NoteLinkDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CNoteLinkDialog::CNoteLinkDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CNoteLinkDialog::DoModal()
{
    return DoModalFromTable(*this, kNoteLinkTable);
}

void CNoteLinkDialog::DoDataExchange(CDataExchange* pDX)
{
    // The index counts from IDC_LINK_SLUR, the FirstRadio row of kNoteLinkControls, so slur, slide
    // and remove give 0, 1 and 2; the table's row order must match the member's meaning.
    DDX_Radio(pDX, IDC_LINK_SLUR, m_nLinkChoice);
}

BOOL CNoteLinkDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    MoveDialogTo(*this, m_ptScreen);
    SetWindowText(txtNoteLinkCaption);
    SetDlgItemText(IDC_LINK_GROUP, txtNoteLinkGroup);
    SetDlgItemText(IDC_LINK_SLUR, txtNoteLinkSlur);
    SetDlgItemText(IDC_LINK_SLIDE, txtNoteLinkSlide);
    SetDlgItemText(IDC_LINK_REMOVE, txtNoteLinkRemove);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
