/*
 * Routes every file dialog through one process-wide handler that can be replaced. The constructor
 * fills the request, starting in the last folder stored in the settings. DoModal asks the handler
 * for a path, gives a bare save name the default extension and stores its folder. With no handler
 * installed, every dialog is cancelled.
 */
#include "FileDialog.h"

#include <filesystem>
#include <system_error>

#include "AppBase.h"
#include "UserDirs.h"

namespace {

FileDialogHandler& Handler()
{
    // A function-local static exists before first use and stays empty until a handler is set.
    static FileDialogHandler handler;
    return handler;
}

constexpr char kFolderSection[] = "Settings";
constexpr char kFolderEntry[] = "Last Folder";

// Kept at once: a later crash must not lose where the user was.
void RememberFolder(const CString& strPathName)
{
    CWinAppBase* app = AfxGetApp();
    const std::string folder = std::filesystem::path(strPathName.c_str()).parent_path().string();
    // A bare name has no parent folder and stores nothing; an unchanged folder skips the settings
    // write.
    if (!app || folder.empty() || app->GetProfile().GetString(kFolderSection, kFolderEntry) == folder.c_str()) return;
    if (app->GetProfile().WriteString(kFolderSection, kFolderEntry, folder.c_str())) app->GetProfile().Save();
}

}  // namespace

CString InitialFileDialogFolder()
{
    if (const CWinAppBase* app = AfxGetApp()) {
        const CString folder = app->GetProfile().GetString(kFolderSection, kFolderEntry);
        std::error_code ec;
        // The error_code overload does not throw; a stored folder that is gone falls back to the
        // home folder.
        if (!folder.IsEmpty() && std::filesystem::is_directory(folder.c_str(), ec)) return folder;
    }
    return UserHomeDir();
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    // The old handler is moved out before the new one goes in, so the caller can put it back.
    FileDialogHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWndBase* pParentWnd)
    : m_request{bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, CString(), InitialFileDialogFolder(), pParentWnd,
                {}, nullptr}
{
}

int CFileDialog::DoModal()
{
    if (!Handler()) return IDCANCEL;
    std::optional<CString> path = Handler()(m_request);
    if (!path || path->IsEmpty()) return IDCANCEL;
    m_strPathName = *path;
    // A save dialog gives a bare name the default extension, as the system dialogs do.
    const int slash = m_strPathName.ReverseFind('/');
    // Only the name after the last slash is searched: "/my.dir/report" with "txt" becomes
    // "/my.dir/report.txt", while "/docs/report.v2" stays as it is.
    if (!m_request.bOpenFileDialog && !m_request.strDefExt.IsEmpty() && m_strPathName.Find(".", slash + 1) < 0)
        m_strPathName += "." + m_request.strDefExt;
    RememberFolder(m_strPathName);
    return IDOK;
}
