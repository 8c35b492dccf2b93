#pragma once
// The application: the document template, the command line, the message loop.
#include <functional>
#include <memory>

#include "platform/core/AppBase.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"

// Binds the one document to its frame and view and makes them on first use.
class CSingleDocTemplate {
public:
    using DocMaker = std::function<std::unique_ptr<CDocument>()>;
    using FrameMaker = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewMaker = std::function<std::unique_ptr<CView>()>;

    CSingleDocTemplate(UINT nIDResource, DocMaker newDoc, FrameMaker newFrame, ViewMaker newView);
    ~CSingleDocTemplate();

    template <class D, class F, class V>
    static std::unique_ptr<CSingleDocTemplate> Make(UINT nIDResource)
    {
        return std::make_unique<CSingleDocTemplate>(
            nIDResource, [] { return std::make_unique<D>(); }, [] { return std::make_unique<F>(); },
            [] { return std::make_unique<V>(); });
    }

    // Makes the document and its frame with the view when they do not exist yet; FALSE when the
    // frame could not be created.
    BOOL EnsureCreated();
    CDocument* GetDocument() const { return m_pDocument.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }
    // Lets the view and the frame show a new or newly loaded document.
    void InitialUpdateFrame();
    // Destroys the frame (and its view), then the document.
    void CloseAll();

private:
    UINT m_nIDResource;
    DocMaker m_newDoc;
    FrameMaker m_newFrame;
    ViewMaker m_newView;
    std::unique_ptr<CDocument> m_pDocument;
    std::unique_ptr<CFrameWnd> m_pFrame;
};

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen } m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp : public CWinAppBase {
public:
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The session or the terminal asks the program to end (SIGTERM, SIGINT, SIGHUP): nobody is
    // there to answer questions, so the loop ends at once and ExitInstance closes everything.
    virtual void OnQuitSignal(int nSignal);
    // The message loop; returns the exit code.
    virtual int Run();

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> pTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_pTemplate.get(); }
    // Reads the program's arguments: a file name opens that song.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo) const;
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE) override;
    void OnFileNew();
    void Enable3dControls() {}

    CFrameWnd* m_pMainWnd = nullptr;
    int m_argc = 0;
    char** m_argv = nullptr;

protected:
    const MessageMap* GetMessageMap() const override;

private:
    std::unique_ptr<CSingleDocTemplate> m_pTemplate;
};

CWinApp* AfxGetWinApp();
CFrameWnd* AfxGetMainWnd();
// Ends the message loop with nExitCode.
void AfxPostQuitMessage(int nExitCode);
// Qt's own texts in Japanese, and its dates and sizes formatted as in Japan; needs the Qt
// application.
void UseJapaneseInQt();
// The program's main: makes the Qt application, runs InitInstance, the loop and ExitInstance.
int AfxWinMain(int argc, char** argv);
