#pragma once
// The main window as the user left it — place, size, maximized or not, and which bars the View
// menu shows — kept in the program's settings between runs.
class CFrameWnd;

// Writes the state into the settings file; nothing for a window that was never shown.
void SaveWindowState(CFrameWnd* pFrame);
// Puts a window not yet shown as the settings say. Whatever they do not say, or say in a way
// that makes no sense, stays as the window has it.
void RestoreWindowState(CFrameWnd* pFrame);
