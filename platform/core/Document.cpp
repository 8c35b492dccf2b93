#include "Document.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Archive.h"
#include "File.h"
#include "MessageBox.h"

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_bModified = FALSE;
    m_strPathName.Empty();
    return TRUE;
}

void CDocument::SetPathName(const char* pszPathName)
{
    m_strPathName = pszPathName;
    const int slash = m_strPathName.ReverseFind('/');
    m_strTitle = m_strPathName.Mid(slash + 1);
}

void CDocument::RemoveView(CDocViewLink* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CDocument::UpdateAllViews()
{
    for (CDocViewLink* v : m_views) v->OnDocumentChanged();
}

CString CDocument::DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const
{
    CString s;
    const char* reason = nOsError ? std::strerror(nOsError) : "";
    switch (kind) {
    case Failure::openForRead: s.Format("%s could not be opened. %s", pszPathName, reason); break;
    case Failure::damaged: s.Format("%s is damaged or incomplete and could not be read.", pszPathName); break;
    case Failure::write: s.Format("%s could not be saved. %s", pszPathName, reason); break;
    }
    return s;
}

void CDocument::ReportSaveLoadError(Failure kind, const char* pszPathName, int nOsError)
{
    m_strLastError = DescribeFailure(kind, pszPathName, nOsError);
    MessageBox(nullptr, m_strLastError, m_strTitle.IsEmpty() ? "Mirvanta" : m_strTitle.c_str(), MB_ICONERROR | MB_OK);
}

BOOL CDocument::OnOpenDocument(const char* pszPathName)
{
    CFile file;
    CFileException fe(CFileException::none, pszPathName);
    if (!file.Open(pszPathName, CFile::modeRead, &fe)) {
        ReportSaveLoadError(Failure::openForRead, pszPathName, fe.m_lOsError);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);  // a load that stops half-way leaves the document dirty
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
    } catch (const CArchiveException&) {
        ReportSaveLoadError(Failure::damaged, pszPathName, 0);
        DeleteContents();
        return FALSE;
    } catch (const CFileException& e) {
        ReportSaveLoadError(Failure::damaged, pszPathName, e.m_lOsError);
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* pszPathName)
{
    CString target(pszPathName);
    const int slash = target.ReverseFind('/');
    CString tmpl = (slash >= 0 ? target.Left(slash + 1) : CString()) + ".mirvanta-save-XXXXXX";
    std::string buf = tmpl.str();
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        ReportSaveLoadError(Failure::write, pszPathName, errno);
        return FALSE;
    }
    ::close(fd);
    const CString tmp(buf);
    try {
        CFile file;
        CFileException fe(CFileException::none, target);
        if (!file.Open(tmp, CFile::modeCreate | CFile::modeWrite, &fe)) throw fe;
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
        file.Close();
        // Keep the permissions the old file had; a new file gets the usual ones.
        struct stat st {};
        if (::stat(target, &st) == 0) ::chmod(tmp, st.st_mode & 07777);
        else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(tmp, 0666 & ~mask);
        }
        if (std::rename(tmp, target) != 0) throw CFileException(CFileException::accessDenied, target, errno);
    } catch (const CFileException& e) {
        ::unlink(tmp);
        ReportSaveLoadError(Failure::write, pszPathName, e.m_lOsError);
        return FALSE;
    } catch (const CArchiveException&) {
        ::unlink(tmp);
        ReportSaveLoadError(Failure::write, pszPathName, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}
