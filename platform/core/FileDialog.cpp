#include "FileDialog.h"

namespace {

FileDialogHandler& Handler()
{
    static FileDialogHandler handler;
    return handler;
}

}  // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWndBase* pParentWnd)
    : m_request{bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, CString(), pParentWnd, {}, nullptr}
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
    if (!m_request.bOpenFileDialog && !m_request.strDefExt.IsEmpty() && m_strPathName.Find(".", slash + 1) < 0)
        m_strPathName += "." + m_request.strDefExt;
    return IDOK;
}
