#pragma once
// The open and save file dialogs without a window system: the window layer installs real dialogs,
// tests install scripted answers, and with neither the dialog is cancelled.
#include <functional>
#include <optional>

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

struct FileDialogRequest {
    BOOL bOpenFileDialog;
    CString strDefExt;     // without the dot; empty: none
    CString strFileName;   // initial name; empty: none
    DWORD dwFlags;
    CString strFilter;     // "Text|*.ext|...|" pairs; empty: every file
    CString strTitle;      // empty: the standard title
    CWndBase* pParent;
};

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

private:
    FileDialogRequest m_request;
    CString m_strPathName;
};
