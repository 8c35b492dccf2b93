#pragma once
// The open and save file dialogs without a window system: the window layer installs real dialogs,
// tests install scripted answers, and with neither the dialog is cancelled.
#include <functional>
#include <optional>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

class CWndBase;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// A file dialog's panel (OFN_ENABLETEMPLATE) and its hook (OFN_ENABLEHOOK). The hook sees the
// panel's WM_INITDIALOG and WM_COMMAND, and the dialog's notifications as WM_NOTIFY; pPanel is
// the panel's window, whose parent is the file dialog. For CDN_FILEOK a result other than 0
// keeps the dialog open.
using FileDialogHookProc = LRESULT (*)(CWndBase* pPanel, UINT message, WPARAM wParam, LPARAM lParam);

// What WM_NOTIFY's lParam points to.
struct FileDialogNotify {
    UINT code;
};
constexpr UINT CDN_SELCHANGE = static_cast<UINT>(-602);  // another file is selected
constexpr UINT CDN_FILEOK = static_cast<UINT>(-606);     // the dialog's Open
// Messages a hook sends to the file dialog. The paths are UTF-8 into a buffer of wParam bytes;
// the result is the bytes the whole path needs with its terminator, or a negative number.
constexpr UINT CDM_GETFILEPATH = WM_USER + 101;
constexpr UINT CDM_GETFOLDERPATH = WM_USER + 102;
constexpr UINT CDM_HIDECONTROL = WM_USER + 105;  // wParam: the control's identifier
// The file dialog's own controls, by the identifiers a hook names them with.
constexpr UINT kFileNameLabelId = 0x0442;
constexpr UINT kFileNameEditId = 0x0480;

struct FileDialogRequest {
    BOOL bOpenFileDialog;
    CString strDefExt;     // without the dot; empty: none
    CString strFileName;   // initial name; empty: none
    DWORD dwFlags;
    CString strFilter;     // "Text|*.ext|...|" pairs; empty: every file
    CString strTitle;      // empty: the standard title
    CString strInitialDir; // the folder the dialog shows first
    CWndBase* pParent;
    std::vector<BYTE> panelTemplate;  // a child dialog template; empty: no panel
    FileDialogHookProc pfnHook = nullptr;
};

// The folder a file dialog opens in: the one a file was last chosen in (kept in the program's
// settings across runs) while it still exists, else the user's home.
CString InitialFileDialogFolder();

// The chosen path, or nothing when the dialog was cancelled.
using FileDialogHandler = std::function<std::optional<CString>(const FileDialogRequest&)>;

// Replaces the handler; returns the previous one so it can be put back.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWndBase* pParentWnd = nullptr);

    // IDOK with the path chosen, IDCANCEL otherwise.
    int DoModal();
    CString GetPathName() const { return m_strPathName; }
    const FileDialogRequest& GetRequest() const { return m_request; }
    void SetTitle(LPCTSTR lpszTitle) { m_request.strTitle = lpszTitle; }
    // Shows a panel built from the child template inside the dialog, with its hook.
    void SetPanel(std::vector<BYTE> panelTemplate, FileDialogHookProc pfnHook)
    {
        m_request.panelTemplate = std::move(panelTemplate);
        m_request.pfnHook = pfnHook;
    }

private:
    FileDialogRequest m_request;
    CString m_strPathName;
};
