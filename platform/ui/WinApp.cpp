/*
 * Runs the program on Qt. AfxWinMain builds the Qt application, installs the Japanese texts and
 * the UI handlers, then calls InitInstance, Run and ExitInstance on the one CWinApp. The document
 * template makes the document, and the frame with its view, on the first File New or open, and the
 * app takes that frame as its main window. Quit requests set a shared exit code and flag, so a
 * quit posted before the loop starts still ends it with that code.
 */
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <utility>

#include "platform/ui/QuitSignals.h"
#include "platform/ui/UiSeams.h"

namespace {
// Set by AfxPostQuitMessage. The code is what ExitInstance returns, and the flag lets Run return
// at once when the quit came before the loop.
int g_nQuitCode = 0;
bool g_bQuitPosted = false;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, DocMaker newDoc, FrameMaker newFrame, ViewMaker newView)
    : m_nIDResource(nIDResource), m_newDoc(std::move(newDoc)), m_newFrame(std::move(newFrame)), m_newView(std::move(newView))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAll();
}

BOOL CSingleDocTemplate::EnsureCreated()
{
    // Once a frame exists this returns at once. A document left from an earlier failed attempt is
    // reused.
    if (m_pFrame) return TRUE;
    if (!m_pDocument) m_pDocument = m_newDoc();
    auto frame = m_newFrame();
    CCreateContext context{m_newView, m_pDocument.get()};
    // The new frame is kept only when LoadFrame succeeds; on failure it is destroyed as the local
    // goes out of scope, while the document stays.
    if (!frame->LoadFrame(m_nIDResource, nullptr, &context)) return FALSE;
    m_pFrame = std::move(frame);
    return TRUE;
}

void CSingleDocTemplate::InitialUpdateFrame()
{
    if (!m_pFrame) return;
    if (CView* view = m_pFrame->GetActiveView()) view->OnInitialUpdate();
    m_pFrame->OnUpdateFrameTitle();
}

void CSingleDocTemplate::CloseAll()
{
    // The frame, and with it the view, goes first because the view's destructor calls into its
    // document, which must still exist.
    m_pFrame.reset();
    m_pDocument.reset();
}

CWinApp::CWinApp(const char* pszAppName) : CWinAppBase(pszAppName) {}

CWinApp::~CWinApp()
{
    // The main-window pointer is cleared before the template destroys the frame it points to.
    m_pMainWnd = nullptr;
    m_pTemplate.reset();
}

const MessageMap* CWinApp::GetMessageMap() const
{
    static constexpr MessageEntry entries[] = {msgmap::Command<&CWinApp::OnFileNew>(ID_FILE_NEW)};
    static const MessageMap map{CWinAppBase::GetMessageMap(), entries};
    return &map;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> pTemplate)
{
    m_pTemplate = std::move(pTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) const
{
    for (int i = 1; i < m_argc; ++i) {
        const CString arg = m_argv[i];
        // Only the first argument that is neither empty nor starts with "-" counts: "prog -v a.mid
        // b.mid" opens a.mid.
        if (arg.IsEmpty() || arg[0] == '-') continue;  // options belong to other layers
        rCmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
        rCmdInfo.m_strFileName = arg;
        return;
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    // An open succeeds when it yields a document. A new document succeeds only when the main
    // window exists as a window and a document is set.
    if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    OnFileNew();
    return m_pMainWnd != nullptr && m_pMainWnd->IsWindow() && GetDocument() != nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    // The document is handed over and the frame made main before loading. The view is updated
    // afterwards even when loading fails.
    if (!m_pTemplate || !m_pTemplate->EnsureCreated()) return nullptr;
    SetDocument(m_pTemplate->GetDocument());
    m_pMainWnd = m_pTemplate->GetFrame();
    CDocument* doc = CWinAppBase::OpenDocumentFile(lpszFileName, bAddToMRU);
    m_pTemplate->InitialUpdateFrame();
    return doc;
}

void CWinApp::OnFileNew()
{
    if (!m_pTemplate || !m_pTemplate->EnsureCreated()) return;
    SetDocument(m_pTemplate->GetDocument());
    m_pMainWnd = m_pTemplate->GetFrame();
    CWinAppBase::OnFileNew();
    m_pTemplate->InitialUpdateFrame();
}

int CWinApp::ExitInstance()
{
    m_pMainWnd = nullptr;
    if (m_pTemplate) m_pTemplate->CloseAll();
    SetDocument(nullptr);
    return g_nQuitCode;
}

void CWinApp::OnQuitSignal(int nSignal)
{
    // SIGTERM, which is 15, ends the program with code 143.
    AfxPostQuitMessage(128 + nSignal);  // the shell's code for an end by that signal
}

int CWinApp::Run()
{
    // A quit asked for before the loop runs (the window closed during start-up) ends it at once.
    if (std::exchange(g_bQuitPosted, false)) return g_nQuitCode;
    const int code = QApplication::exec();
    // Cleared after the loop so that a later Run is not cut short by this quit.
    g_bQuitPosted = false;
    return code;
}

CWinApp* AfxGetWinApp()
{
    return static_cast<CWinApp*>(AfxGetApp());
}

CFrameWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetWinApp();
    return app ? app->m_pMainWnd : nullptr;
}

void AfxPostQuitMessage(int nExitCode)
{
    g_nQuitCode = nExitCode;
    g_bQuitPosted = true;
    // exit only ends a loop that is already running; before the loop starts, the flag set here is
    // what Run checks.
    QCoreApplication::exit(nExitCode);
}

void UseJapaneseInQt()
{
    // The program speaks Japanese, so Qt's own buttons and file dialogs should too.
    static QTranslator qtTexts;
    // The isEmpty check keeps a second call from loading and installing the translator again. A
    // failed load leaves Qt's texts untranslated.
    if (qtTexts.isEmpty() &&
        qtTexts.load(QLocale(QLocale::Japanese), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // Only Qt's formatting (the file dialogs' dates and sizes): the C locale that our number
    // parsing and printf formatting go by is left alone.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

namespace {

int RunApplication(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    UseJapaneseInQt();
    InstallUiHandlers();
    CWinApp* app = AfxGetWinApp();
    // Without an application object the program ends with code 1. A failed InitInstance also ends
    // with 1, but first runs ExitInstance to close what was made.
    if (!app) return 1;
    WatchQuitSignals([app](int nSignal) { app->OnQuitSignal(nSignal); });
    app->m_argc = argc;
    app->m_argv = argv;
    if (!app->InitInstance()) {
        app->ExitInstance();
        return 1;
    }
    // Run's code is discarded. The result is ExitInstance's, which in the base class is the code
    // posted by AfxPostQuitMessage, or 0 when none was posted.
    app->Run();
    return app->ExitInstance();
}

}  // namespace

int AfxWinMain(int argc, char** argv)
{
    const int code = RunApplication(argc, argv);
    // Runs after RunApplication has returned, so the Qt application and everything it held are
    // already gone.
    ResendQuitSignal();
    return code;
}
