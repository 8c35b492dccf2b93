/*
 * DoModalFromTable builds a dialog's template from its table and runs the dialog on it; the other
 * helpers act on a dialog that is already running, from its OnInitDialog.
 */
#include "dialogs/DialogModal.h"

INT_PTR DoModalFromTable(CDialog& dlg, const DialogTable& table)
{
    const std::optional<std::vector<BYTE>> bytes = BuildTemplate(table);
    if (!bytes) return IDCANCEL;
    dlg.InitModalIndirect(*bytes);
    // The call names the base class, because each dialog's DoModal override calls this function,
    // and a virtual call here would come straight back.
    return dlg.CDialog::DoModal();
}

void MoveDialogTo(CDialog& dlg, CPoint ptScreen)
{
    CRect rc;
    dlg.GetWindowRect(&rc);
    dlg.SetWindowPos(&CWnd::wndTop, ptScreen.x, ptScreen.y, rc.Width(), rc.Height(), SWP_SHOWWINDOW);
}

void DisableControl(CDialog& dlg, UINT nID)
{
    if (CWnd* control = dlg.GetDlgItem(static_cast<int>(nID))) control->EnableWindow(FALSE);
}

void SetMeasureSpins(CDialog& dlg, std::initializer_list<UINT> spins, int nLast)
{
    for (UINT nID : spins)
        if (CWnd* spin = dlg.GetDlgItem(static_cast<int>(nID))) spin->SendMessage(UDM_SETRANGE, 0, MAKELONG(nLast, 1));
}
