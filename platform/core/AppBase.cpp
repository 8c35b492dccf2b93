/*
 * Keeps one application object reachable through AfxGetApp and drives the New and Open commands
 * through its single document. Each command asks the document to save a modified song first, then
 * loads or resets it and refreshes its views. A missing document or a declined save leaves
 * everything as it was.
 */
#include "AppBase.h"

#include "Document.h"
#include "FileDialog.h"
#include "MessageBox.h"

namespace {
CWinAppBase* g_pApp = nullptr;
}

CWinAppBase* AfxGetApp()
{
    return g_pApp;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType)
{
    // Falls back to a fixed caption when there is no application object or its name is empty.
    const char* caption = g_pApp && !g_pApp->m_strAppName.IsEmpty() ? g_pApp->m_strAppName.c_str() : "Mirvanta";
    return MessageBox(nullptr, lpszText, caption, nType);
}

CWinAppBase::CWinAppBase(const char* pszAppName) : m_strAppName(pszAppName)
{
    g_pApp = this;
}

CWinAppBase::~CWinAppBase()
{
    // Cleared only while this is still the registered object, so destroying an older one keeps a
    // newer registration.
    if (g_pApp == this) g_pApp = nullptr;
}

const MessageMap* CWinAppBase::GetMessageMap() const
{
    static constexpr MessageEntry entries[] = {
        msgmap::Command<&CWinAppBase::OnFileNew>(ID_FILE_NEW),
        msgmap::Command<&CWinAppBase::OnFileOpen>(ID_FILE_OPEN),
    };
    // Chained to CCmdTarget's table, which FindEntry searches after this one.
    static const MessageMap map{CCmdTarget::GetMessageMap(), entries};
    return &map;
}

CDocument* CWinAppBase::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    if (!m_pDocument || !m_pDocument->SaveModified()) return nullptr;
    if (!m_pDocument->OnOpenDocument(lpszFileName)) {
        // The old song is gone either way: what is left is an untitled song.
        m_pDocument->ClearPathName();
        m_pDocument->SetTitle(m_strDefaultTitle);
        m_pDocument->UpdateAllViews();
        return nullptr;
    }
    m_pDocument->SetPathName(lpszFileName, bAddToMRU);
    m_pDocument->UpdateAllViews();
    return m_pDocument;
}

void CWinAppBase::OnFileNew()
{
    if (!m_pDocument || !m_pDocument->SaveModified()) return;
    // When the document refuses to reset, the title and views are left untouched.
    if (!m_pDocument->OnNewDocument()) return;
    m_pDocument->SetTitle(m_strDefaultTitle);
    m_pDocument->UpdateAllViews();
}

void CWinAppBase::OnFileOpen()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    if (dlg.DoModal() == IDOK) OpenDocumentFile(dlg.GetPathName());
}
