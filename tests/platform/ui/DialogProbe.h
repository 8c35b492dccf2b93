#pragma once
// Reads a running dialog's controls as a user sees them.
#include <QWidget>

#include "platform/ui/Dialog.h"

inline bool Checked(CDialog& dlg, int nID) { return dlg.GetDlgItem(nID)->SendMessage(BM_GETCHECK) == BST_CHECKED; }

inline CString TextOf(CDialog& dlg, int nID) { return dlg.GetDlgItem(nID)->GetWindowText(); }

// The control that has the keyboard focus; 0 for none.
inline int FocusedId(CDialog& dlg)
{
    for (CWnd* control : dlg.GetDlgItems())
        if (control->GetWidget() == dlg.GetWidget()->focusWidget()) return control->GetDlgCtrlID();
    return 0;
}
