#pragma once
// One entry point for message boxes. The window layer installs real dialogs; without a window the
// text goes to stderr and the default answer comes back. Tests install their own handler.
#include <functional>

#include "CString.h"
#include "WinTypes.h"

class CWndBase;

struct MessageBoxRequest {
    CWndBase* pOwner;  // null: no owner window
    CString strText;
    CString strCaption;
    UINT nType;        // MB_ button kind | MB_ icon
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Replaces the handler; returns the previous one so it can be put back.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows the box and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
int MessageBox(CWndBase* pOwner, const char* pszText, const char* pszCaption, UINT nType);

// The answer a box gives when nobody is there to press a button.
int DefaultMessageBoxAnswer(UINT nType);

// The warning sound. The window layer installs the real one; without a window nothing sounds.
using BeepHandler = std::function<void(UINT uType)>;
BeepHandler SetBeepHandler(BeepHandler handler);
BOOL MessageBeep(UINT uType);
