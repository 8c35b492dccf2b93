// Grabs the main window: the score display of the sample song and the guitar display a few
// seconds into playing it. Usage: mirvanta_window_shot FOLDER
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/MirvantaApp.h"
#include "document/MirvantaDoc.h"
#include "frame/MainFrame.h"
#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"
#include "platform/ui/UiSeams.h"
#include "res/Resources.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirvanta_window_shot FOLDER\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    InstallResources();
    InstallUiHandlers();
    uitest::SetUnscriptedHandler([](const CString& what) { std::fprintf(stderr, "unexpected %s\n", what.c_str()); });
    mm::SetOutputSpec("null");
    mm::UseVirtualClock(true);
    CMirvantaApp app;
    char* args[] = {argv[0], nullptr};
    app.m_argc = 1;
    app.m_argv = args;
    if (!app.InitInstance()) return 1;
    QWidget* window = app.m_pMainWnd->GetWidget();
    window->resize(1180, 620);
    uitest::QueueMessageBoxAnswer(IDOK);  // load the sample song
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_SAMPLE_SONG, 0);
    QCoreApplication::processEvents();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!window->grab().save(folder + "/window-score.png")) return 1;
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_PLAY, 0);
    for (int ms = 0; ms < 4200; ++ms) {
        mm::AdvanceVirtualClock(1);
        QCoreApplication::processEvents();
    }
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_PAUSE, 0);
    QCoreApplication::processEvents();
    if (!window->grab().save(folder + "/window-guitar.png")) return 1;
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_STOP, 0);
    static_cast<CMirvantaDoc*>(app.GetDocument())->SetModifiedFlag(FALSE);
    app.ExitInstance();
    return 0;
}
