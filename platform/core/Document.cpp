/*
 * Implements the document base: it keeps the modified flag, path, title and a list of view links,
 * and it loads and saves through Serialize. Loading opens a CFile, empties the document and reads
 * through a load archive. Saving serializes into a CMemFile first and then hands the bytes to
 * SaveFileContents. Every failure is shown in a message box and kept for GetLastError.
 * SaveModified, DoFileSave and DoSave chain into OnSaveDocument, and a path is adopted only after
 * a save succeeds.
 */
#include "Document.h"

#include <algorithm>
#include <cstring>

#include "Archive.h"
#include "AppBase.h"
#include "File.h"
#include "FileDialog.h"
#include "FileSave.h"
#include "MessageBox.h"

// The title is left as it was; only the contents, the flag and the path are reset.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_bModified = FALSE;
    m_strPathName.Empty();
    return TRUE;
}

void CDocument::SetTitle(const char* pszTitle)
{
    m_strTitle = pszTitle;
    // The title is stored before the views are told, so a view that reads GetTitle sees the new
    // one.
    for (CDocViewLink* v : m_views) v->OnTitleChanged();
}

void CDocument::SetPathName(const char* pszPathName, BOOL bAddToMRU)
{
    m_strPathName = pszPathName;
    const int slash = m_strPathName.ReverseFind('/');
    // For example, "/home/a/notes.txt" gives the title "notes.txt".
    SetTitle(m_strPathName.Mid(slash + 1));
    if (CWinAppBase* app = AfxGetApp(); app && bAddToMRU) app->AddToRecentFileList(m_strPathName);
}

void CDocument::RemoveView(CDocViewLink* pView)
{
    // Erase-remove drops every copy of pView, so a view added twice is removed entirely; a pointer
    // that is not in the list changes nothing.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CDocument::UpdateAllViews(LPARAM lHint)
{
    for (CDocViewLink* v : m_views) v->OnDocumentChanged(lHint);
}

CString CDocument::DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const
{
    CString s;
    // An error of 0 adds no system text after the sentence.
    const char* reason = nOsError ? std::strerror(nOsError) : "";
    switch (kind) {
    case Failure::openForRead: s.Format("%s could not be opened. %s", pszPathName, reason); break;
    case Failure::damaged: s.Format("%s is damaged or incomplete and could not be read.", pszPathName); break;
    case Failure::write: s.Format("%s could not be saved. %s", pszPathName, reason); break;
    }
    return s;
}

void CDocument::ReportSaveLoadError(Failure kind, const char* pszPathName, int nOsError, const char* pszReason)
{
    m_strLastError = DescribeFailure(kind, pszPathName, nOsError);
    if (pszReason) m_strLastError += CString("\n") + pszReason;
    AfxMessageBox(m_strLastError, MB_ICONERROR | MB_OK);
}

void CDocument::ReportFileError(Failure kind, const char* pszPathName, const CFileException& e)
{
    const CWinAppBase* app = AfxGetApp();
    // A path that is not a regular file gets the application's own wording and no system text;
    // without an application, the OS error is used.
    if (e.m_cause == CFileException::notRegularFile && app) ReportSaveLoadError(kind, pszPathName, 0, app->m_strNotAFile);
    else ReportSaveLoadError(kind, pszPathName, e.m_lOsError);
}

BOOL CDocument::OnOpenDocument(const char* pszPathName)
{
    CFile file;
    CFileException fe(CFileException::none, pszPathName);
    // An open failure returns before DeleteContents, so the current contents survive.
    if (!file.Open(pszPathName, CFile::modeRead, &fe)) {
        ReportFileError(Failure::openForRead, pszPathName, fe);
        return FALSE;
    }
    // Serialize reads into an empty document.
    DeleteContents();
    SetModifiedFlag(TRUE);  // a load that stops half-way leaves the document dirty
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
    } catch (const CArchiveException&) {
        ReportSaveLoadError(Failure::damaged, pszPathName, 0);
        // The partly read contents are dropped, and the flag stays TRUE.
        DeleteContents();
        return FALSE;
    } catch (const CFileException& e) {
        ReportSaveLoadError(Failure::damaged, pszPathName, e.m_lOsError);
        DeleteContents();
        return FALSE;
    }
    // The flag is cleared only after Serialize read the whole file.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* pszPathName)
{
    // Bytes are gathered in memory, so a Serialize failure never touches the file on disk.
    CMemFile bytes;
    try {
        CArchive ar(&bytes, CArchive::store);
        Serialize(ar);
        ar.Close();
        SaveFileContents(pszPathName, bytes.Data());
    } catch (const CFileException& e) {
        // This catches file errors from both Serialize and SaveFileContents.
        ReportFileError(Failure::write, pszPathName, e);
        return FALSE;
    } catch (const CArchiveException&) {
        ReportSaveLoadError(Failure::write, pszPathName, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

CString CDocument::SaveModifiedPrompt() const
{
    CString s;
    s.Format("Save changes to %s?", (m_strPathName.IsEmpty() ? m_strTitle : m_strPathName).c_str());
    return s;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    // On Yes, the save's own result is returned, so a failed or cancelled save stops the caller;
    // No goes on unsaved.
    switch (AfxMessageBox(SaveModifiedPrompt(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    // An empty path becomes null, so DoSave asks for a name.
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.c_str());
}

BOOL CDocument::DoSave(const char* pszPathName, BOOL bReplace)
{
    CString strName = pszPathName ? pszPathName : "";
    if (strName.IsEmpty()) {
        // The generic dialog: no filter, the title as the suggested name.
        CFileDialog dlg(FALSE, nullptr, m_strTitle, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        if (dlg.DoModal() != IDOK) return FALSE;
        strName = dlg.GetPathName();
    }
    if (!OnSaveDocument(strName)) return FALSE;
    // Adoption also adds the file to the recent list; with bReplace FALSE, the path and title stay
    // unchanged.
    if (bReplace) SetPathName(strName);
    return TRUE;
}
