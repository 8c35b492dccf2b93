// The Help menu: the about box, the user guide and context help.
#include "app/MirvantaApp.h"
#include "dialogs/AboutDialog.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Help.h"
#include "platform/ui/UiResources.h"
#include "res/Texts.h"

void CMirvantaApp::OnAppAbout()
{
    CAboutDialog dlg;
    dlg.m_strVersion.Format(txtAboutFormat, MIRVANTA_VERSION);
    dlg.DoModal();
}

CString CMirvantaApp::UserGuidePath()
{
    // Installed beside the program's prefix; run from the build folder, the source tree's copy.
    return FindInstalledFile({"../share/mirvanta/manual/index.html", MIRVANTA_SOURCE_DIR "/docs/manual/index.html"});
}

void CMirvantaApp::OnHelpTopics()
{
    const CString path = UserGuidePath();
    // The program's own window: a desktop without a browser shows the guide too.
    if (!path.IsEmpty() && ShowHelpWindow(path, {txtHelpWindowCaption, txtHelpOpenInBrowser})) return;
    CString text;
    text.Format(txtHelpNotOpened, path.IsEmpty() ? txtHelpNotInstalled.Get() : path.c_str());
    MessageBox(m_pMainWnd, text, txtAppCaption, MB_ICONWARNING);
}

void CMirvantaApp::OnContextHelp()
{
    PickCommandByClick([this](UINT nID) {
        const CString prompt = nID ? FindCommandPrompt(nID) : CString();
        if (prompt.IsEmpty()) OnHelpTopics();  // nothing of its own to say: the guide instead
        else MessageBox(m_pMainWnd, prompt, txtHelpCaption, MB_ICONINFORMATION);
    });
}
