#include "app/MirvantaApp.h"

#include <cstdlib>
#include <cstring>

#include "app/Recovery.h"
#include "document/MirvantaDoc.h"
#include "frame/FrameResources.h"
#include "frame/MainFrame.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Sync.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

namespace {

constexpr DWORD kInstanceWaitMs = 100;

// Held from start-up to exit, so a second start finds it taken.
CMutex g_instanceMutex(FALSE, "MirvantaMutex");
CSingleLock g_instanceLock(&g_instanceMutex, FALSE);

}  // namespace

CMirvantaApp::CMirvantaApp() : CWinApp(nullptr) {}

BOOL CMirvantaApp::InitInstance()
{
    m_strAppName = txtAppCaption.Get();
    m_strNotAFile = txtNotAFile.Get();
    if (!g_instanceLock.Lock(kInstanceWaitMs)) {
        const int nLockError = g_instanceMutex.GetLockFileError();
        if (nLockError == 0) {
            MessageBox(nullptr, txtSecondInstance, txtAppCaption, MB_ICONWARNING);
            return FALSE;
        }
        // Nothing can tell whether another instance runs: refusing to start over that would lock
        // the user out of the program, so the user decides, knowing the risk.
        CString text;
        text.Format(txtNoInstanceLock, std::strerror(nLockError));
        if (MessageBox(nullptr, text, txtAppCaption, MB_ICONWARNING | MB_YESNO) != IDYES) return FALSE;
    }
    Enable3dControls();
    SetDefaultDocTitle(txtUntitled);
    AddDocTemplate(CSingleDocTemplate::Make<CMirvantaDoc, CMainFrame, CMirvantaView>(IDR_MAINFRAME));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // The main window may also have closed itself during creation (no MIDI output).
    if (!ProcessShellCommand(cmdInfo) || !m_pMainWnd || !m_pMainWnd->IsWindow()) return FALSE;
    // Lets the tests of an end by signal have a changed song without a user at the keyboard.
    if (std::getenv("MIRVANTA_TEST_SONG_CHANGED")) GetDocument()->SetModifiedFlag(TRUE);
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    OfferKeptSongs(this);
    return TRUE;
}

void CMirvantaApp::OnQuitSignal(int nSignal)
{
    KeepChangedSong(GetDocument());
    CWinApp::OnQuitSignal(nSignal);  // closing the window then stops the player and the MIDI output
}

int CMirvantaApp::ExitInstance()
{
    g_instanceLock.Unlock();
    return CWinApp::ExitInstance();
}
