// Grabs the main window: the score display of the sample song and the guitar display a few
// seconds into playing it. Usage: mirvanta_window_shot FOLDER
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>

#include "app/MirvantaApp.h"
#include "docs/gen/ShotSetup.h"
#include "document/MirvantaDoc.h"
#include "frame/MainFrame.h"
#include "res/Resources.h"
#include "tests/support/UiScripts.h"

// Exit code 2 means bad usage. Exit code 1 means the program could not start or a picture could
// not be saved.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirvanta_window_shot FOLDER\n");
        return 2;
    }
    UseOffscreenByDefault();
    QApplication qapp(argc, argv);
    InstallShotHandlers();
    CMirvantaApp app;
    if (!StartProgramForShots(app, argv[0])) return 1;
    QWidget* window = app.m_pMainWnd->GetWidget();
    // The answer is queued before the command is sent, so it is waiting when the command's message
    // box asks.
    uitest::QueueMessageBoxAnswer(IDOK);  // load the sample song
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_SAMPLE_SONG, 0);
    // Lets the loaded song reach the window before the first grab.
    QCoreApplication::processEvents();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!window->grab().save(folder + "/window-score.png")) return 1;
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_PLAY, 0);
    // 4200 steps of one virtual millisecond each take playback about 4.2 seconds in. Processing
    // events after each step lets whatever falls due at that moment run before the clock moves on.
    for (int ms = 0; ms < 4200; ++ms) {
        mm::AdvanceVirtualClock(1);
        QCoreApplication::processEvents();
    }
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_PAUSE, 0);
    QCoreApplication::processEvents();
    if (!window->grab().save(folder + "/window-guitar.png")) return 1;
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_STOP, 0);
    // With the flag cleared, shutting down finds no unsaved changes to ask about.
    static_cast<CMirvantaDoc*>(app.GetDocument())->SetModifiedFlag(FALSE);
    app.ExitInstance();
    return 0;
}
