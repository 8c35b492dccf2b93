// Draws a MusicXML import: the import dialog, the part choice for a score with two guitars, and
// the main window once the example study is in (docs/dialog-xml-import.png, dialog-xml-part.png,
// window-musicxml.png). Usage: mirvanta_musicxml_shots FOLDER SCORE
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>
#include <fstream>

#include "app/MirvantaApp.h"
#include "docs/gen/ShotSetup.h"
#include "document/MirvantaDoc.h"
#include "platform/ui/Dialog.h"
#include "res/Ids.h"
#include "res/Resources.h"
#include "tests/support/UiScripts.h"

namespace {

// Cleared by any failed image save and by any dialog that no script answered; it decides the exit
// code.
bool g_bSaved = true;

// The next dialog is grabbed into path once it shows, then ended with the button.
void GrabNextDialog(const QString& path, int nButton)
{
    // The script waits in the queue and runs on the next dialog to open: that dialog is grabbed
    // first, then closed with the given button.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([path](CDialog& dlg) { g_bSaved = dlg.GetWidget()->grab().save(path) && g_bSaved; })
                                  .Click(nButton));
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage, 1 means the program could not start or a picture was not
    // saved.
    if (argc != 3) {
        std::fprintf(stderr, "usage: mirvanta_musicxml_shots FOLDER SCORE\n");
        return 2;
    }
    UseOffscreenByDefault();
    QApplication qapp(argc, argv);
    InstallShotHandlers(&g_bSaved);
    CMirvantaApp app;
    if (!StartProgramForShots(app, argv[0])) return 1;
    QWidget* window = app.m_pMainWnd->GetWidget();
    const QString folder = QString::fromLocal8Bit(argv[1]);

    // A two-part score written on the spot, so that the import has to ask which part to take.
    const std::string duet = QDir::tempPath().toStdString() + "/mirvanta-duet.musicxml";
    std::ofstream(duet) << "<score-partwise><part-list><score-part id=\"P1\"><part-name>Guitar I</part-name></score-part>"
                           "<score-part id=\"P2\"><part-name>Guitar II</part-name></score-part></part-list>"
                           "<part id=\"P1\"><measure><note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration></note></measure></part>"
                           "<part id=\"P2\"><measure><note><pitch><step>A</step><octave>3</octave></pitch><duration>4</duration></note></measure></part>"
                           "</score-partwise>";
    // Answers are queued before the command that needs them. The import dialog gets OK, and the
    // part choice gets Cancel, so the duet itself is never loaded.
    uitest::QueueFileDialogAnswer(CString(duet.c_str()));
    GrabNextDialog(folder + "/dialog-xml-import.png", IDOK);
    GrabNextDialog(folder + "/dialog-xml-part.png", IDCANCEL);
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_IMPORT_XML, 0);
    std::remove(duet.c_str());

    // The second import loads the given score: OK on the import dialog, then OK on the message box
    // that reports the result.
    uitest::QueueFileDialogAnswer(CString(argv[2]));
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));
    uitest::QueueMessageBoxAnswer(IDOK);  // the report
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_IMPORT_XML, 0);
    // Lets the window repaint with the imported song before it is grabbed.
    QCoreApplication::processEvents();
    g_bSaved = window->grab().save(folder + "/window-musicxml.png") && g_bSaved;
    // The last message box, the import's report, is printed to standard output.
    if (!uitest::ShownMessageBoxes().empty()) std::printf("%s\n", uitest::ShownMessageBoxes().back().strText.c_str());
    // Marks the document unmodified, so that the program exits without a pending change.
    static_cast<CMirvantaDoc*>(app.GetDocument())->SetModifiedFlag(FALSE);
    app.ExitInstance();
    return g_bSaved ? 0 : 1;
}
