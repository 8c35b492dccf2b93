#include "app/MirvantaApp.h"

#include <cstdlib>
#include <cstring>

#include "app/Recovery.h"
#include "document/MirvantaDoc.h"
#include "frame/FrameResources.h"
#include "frame/MainFrame.h"
#include "frame/WindowState.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Sync.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

namespace {

constexpr DWORD kInstanceWaitMs = 100;
constexpr int kRecentFileDisplayChars = 48;  // longer paths are shortened in the middle

// Held from start-up to exit, so a second start finds it taken.
CMutex g_instanceMutex(FALSE, "MirvantaMutex");
CSingleLock g_instanceLock(&g_instanceMutex, FALSE);

}  // namespace

CMirvantaApp::CMirvantaApp() : CWinApp(nullptr), m_recentFiles("Recent File List", "File", kRecentFileCount, kRecentFileDisplayChars) {}

BOOL CMirvantaApp::InitInstance()
{
    m_strAppName = txtAppCaption.Get();
    m_strNotAFile = txtNotAFile.Get();
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!TakeInstanceLock(cmdInfo)) return FALSE;
    LoadSettings();
    Enable3dControls();
    SetDefaultDocTitle(txtUntitled);
    AddDocTemplate(CSingleDocTemplate::Make<CMirvantaDoc, CMainFrame, CMirvantaView>(IDR_MAINFRAME));
    // A song file that cannot be read has been reported: the program starts with a new song.
    if (!ProcessShellCommand(cmdInfo) && cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && GetDocument())
        OnFileNew();
    // The main window may also have closed itself during creation (no MIDI output).
    if (!GetDocument() || !m_pMainWnd || !m_pMainWnd->IsWindow()) return FALSE;
    // Lets the tests of an end by signal have a changed song without a user at the keyboard.
    if (std::getenv("MIRVANTA_TEST_SONG_CHANGED")) GetDocument()->SetModifiedFlag(TRUE);
    ShowRecentFiles();
    RestoreWindowState(m_pMainWnd);
    m_pMainWnd->DragAcceptFiles();
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    OfferKeptSongs(this);
    return TRUE;
}

BOOL CMirvantaApp::TakeInstanceLock(const CCommandLineInfo& cmdInfo)
{
    if (g_instanceLock.Lock(kInstanceWaitMs)) return TRUE;
    CString text;
    const int nLockError = g_instanceMutex.GetLockFileError();
    if (nLockError == 0) {
        if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) text.Format(txtSecondInstanceFile, cmdInfo.m_strFileName.c_str());
        else text = txtSecondInstance.Get();
        MessageBox(nullptr, text, txtAppCaption, MB_ICONWARNING);
        return FALSE;
    }
    // Nothing can tell whether another instance runs: refusing to start over that would lock
    // the user out of the program, so the user decides, knowing the risk.
    text.Format(txtNoInstanceLock, std::strerror(nLockError));
    return MessageBox(nullptr, text, txtAppCaption, MB_ICONWARNING | MB_YESNO) == IDYES;
}

CDocument* CMirvantaApp::OpenSongFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    CDocument* pDoc = GetDocument();
    const CString path = pDoc ? pDoc->GetPathName() : CString();
    const CString title = pDoc ? pDoc->GetTitle() : CString();
    CDocument* pOpened = CWinApp::OpenDocumentFile(lpszFileName, bAddToMRU);
    // The document kept its song: it keeps the name that goes with it.
    if (!pOpened && pDoc) {
        if (!path.IsEmpty()) pDoc->SetPathName(path, FALSE);
        pDoc->SetTitle(title);
        pDoc->UpdateAllViews();
    }
    return pOpened;
}

void CMirvantaApp::OnQuitSignal(int nSignal)
{
    KeepChangedSong(GetDocument());
    if (m_pMainWnd) SaveWindowState(m_pMainWnd);
    CWinApp::OnQuitSignal(nSignal);  // closing the window then stops the player and the MIDI output
}

int CMirvantaApp::ExitInstance()
{
    g_instanceLock.Unlock();
    return CWinApp::ExitInstance();
}
