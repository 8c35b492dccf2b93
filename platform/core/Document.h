#pragma once
// The document base without any window system: modified flag, path, title, its views, and
// loading and saving through an archive.
#include <vector>

#include "CString.h"
#include "CmdTarget.h"
#include "WinTypes.h"

class CArchive;
class CFileException;
class CWndBase;

// The document's side of a view: the window that frames it and a hook to repaint.
class CDocViewLink {
public:
    virtual ~CDocViewLink() = default;
    // The frame window around the view; null when the view has none.
    virtual CWndBase* GetParentFrameWnd() const = 0;
    // The document changed; the hint, the document's own, says what (0: anything).
    virtual void OnDocumentChanged(LPARAM /*lHint*/) {}
    // The document's title changed: the frame's caption follows.
    virtual void OnTitleChanged() {}
};

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    virtual BOOL OnNewDocument();
    // Reads the file through Serialize. On failure reports it, empties the document and returns FALSE.
    virtual BOOL OnOpenDocument(const char* pszPathName);
    // Writes through Serialize into the file pszPathName names (see SaveFileContents); on failure
    // reports it and returns FALSE.
    virtual BOOL OnSaveDocument(const char* pszPathName);
    virtual void DeleteContents() {}
    // Asks whether to save a modified document: TRUE to go on (saved or not), FALSE on Cancel.
    virtual BOOL SaveModified();
    // Saves under the path name, asking for one through the save dialog when there is none.
    BOOL DoFileSave();
    // Saves to pszPathName, or to a name asked for when it is null; bReplace adopts the name.
    BOOL DoSave(const char* pszPathName, BOOL bReplace = TRUE);
    virtual void Serialize(CArchive& ar) = 0;

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path and, from its file name, the title; bAddToMRU tells the application, which
    // may list the file among the recent ones.
    void SetPathName(const char* pszPathName, BOOL bAddToMRU = TRUE);
    void ClearPathName() { m_strPathName.Empty(); }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* pszTitle);

    void AddView(CDocViewLink* pView) { m_views.push_back(pView); }
    void RemoveView(CDocViewLink* pView);
    CDocViewLink* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    void UpdateAllViews(LPARAM lHint = 0);

    // The text of the last load or save failure, as shown to the user.
    const CString& GetLastError() const { return m_strLastError; }

    // Why a load or save failed.
    enum class Failure { openForRead, damaged, write };

protected:
    // The question SaveModified asks, naming the document.
    virtual CString SaveModifiedPrompt() const;
    // The sentence shown for a failed load or save; documents word it in their own language.
    virtual CString DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const;

private:
    // Shows a failed load or save in a message box, with the reason when given, and remembers
    // the text.
    void ReportSaveLoadError(Failure kind, const char* pszPathName, int nOsError, const char* pszReason = nullptr);
    // The same for a file error; a file that is no regular file gets its own reason.
    void ReportFileError(Failure kind, const char* pszPathName, const CFileException& e);

    BOOL m_bModified = FALSE;
    CString m_strPathName;
    CString m_strTitle;
    CString m_strLastError;
    std::vector<CDocViewLink*> m_views;
};
