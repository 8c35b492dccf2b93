#pragma once
// The application's side that the document needs without a window system: the single document
// of the program, New and Open through it, and message boxes under the program's caption.
#include "CString.h"
#include "CmdTarget.h"
#include "Profile.h"
#include "WinTypes.h"

class CDocument;

class CWinAppBase : public CCmdTarget {
public:
    explicit CWinAppBase(const char* pszAppName = nullptr);
    ~CWinAppBase() override;
    CWinAppBase(const CWinAppBase&) = delete;
    CWinAppBase& operator=(const CWinAppBase&) = delete;

    // Replaces the document's song with the file's after asking to save a modified one; null when
    // cancelled or when the file cannot be read (the document is then an untitled new song).
    // bAddToMRU puts the file on the recent-file list.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE);
    // A document was opened or saved under this path; the application may list it.
    virtual void AddToRecentFileList(LPCTSTR /*lpszPathName*/) {}
    // Asks to save, then starts a new document.
    void OnFileNew();
    // Asks for a file with the generic open dialog and opens it.
    void OnFileOpen();

    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* pDocument) { m_pDocument = pDocument; }
    // The title a new document gets.
    void SetDefaultDocTitle(const char* pszTitle) { m_strDefaultTitle = pszTitle; }

    // The settings kept between runs; the program loads them when it starts.
    CProfile& GetProfile() { return m_profile; }
    const CProfile& GetProfile() const { return m_profile; }

    CString m_strAppName;  // the caption of the program's message boxes
    // Why a folder, a pipe or a device named as a document does not open or save.
    CString m_strNotAFile = "It is not a regular file.";

protected:
    const MessageMap* GetMessageMap() const override;

private:
    CDocument* m_pDocument = nullptr;
    CString m_strDefaultTitle = "Untitled";
    CProfile m_profile;
};

// The application object, or null before it is built.
CWinAppBase* AfxGetApp();

// A message box without owner under the program's caption.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);
