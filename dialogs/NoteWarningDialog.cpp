/*
 * Shows a warning notice with one OK button, built from kNoteWarningTable. ShowNoteWarning
 * converts a point in the view's client area to the screen, stores it and the message in the
 * dialog, beeps and runs the dialog modally. OnInitDialog moves the notice to that point and sets
 * its caption, and data exchange puts m_strMessage into the text label.
 */
#include "dialogs/NoteWarningDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

CNoteWarningDialog::CNoteWarningDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CNoteWarningDialog::DoModal()
{
    return DoModalFromTable(*this, kNoteWarningTable);
}

void CNoteWarningDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_WARNING_TEXT, m_strMessage);
}

BOOL CNoteWarningDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    MoveDialogTo(*this, m_ptScreen);
    SetWindowText(txtNoteWarningCaption);
    SetDlgItemText(IDOK, txtDialogOk);
    return TRUE;
}

int ShowNoteWarning(CWnd* pView, const char* pszText, int x, int y)
{
    CNoteWarningDialog dlg(pView);
    CPoint pt(x, y);
    // With no view the point is used as it stands, as screen coordinates.
    if (pView) pView->ClientToScreen(&pt);
    dlg.m_ptScreen = pt;
    dlg.m_strMessage = pszText;
    MessageBeep(MB_ICONWARNING);
    dlg.DoModal();
    // The dialog's result is dropped; the notice only informs.
    return 0;
}
