#pragma once
// The keyboard focus between the program's windows.
class CWnd;

// The window with the keyboard focus, when it is one of the program's; null otherwise.
CWnd* GetFocusWnd();
// Gives pWnd the keyboard focus.
void SetFocusWnd(CWnd* pWnd);
