#include "app/MirvantaApp.h"

#include "doc/MirvantaDoc.h"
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
        MessageBox(nullptr, txtSecondInstance, txtAppCaption, MB_ICONWARNING);
        return FALSE;
    }
    Enable3dControls();
    SetDefaultDocTitle(txtDocDefaultTitle);
    AddDocTemplate(CSingleDocTemplate::Make<CMirvantaDoc, CMainFrame, CMirvantaView>(IDR_MAINFRAME));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // The main window may also have closed itself during creation (no MIDI output).
    if (!ProcessShellCommand(cmdInfo) || !m_pMainWnd || !m_pMainWnd->IsWindow()) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CMirvantaApp::ExitInstance()
{
    g_instanceLock.Unlock();
    return CWinApp::ExitInstance();
}
