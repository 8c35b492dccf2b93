// Draws the note dialogs as they open: docs/dialog-note-warning.png, dialog-note-properties.png
// and dialog-note-link.png. Usage: mirvanta_dialog_shots FOLDER
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "dialogs/NoteLinkDialog.h"
#include "dialogs/NotePropertiesDialog.h"
#include "dialogs/NoteWarningDialog.h"
#include "platform/ui/UiSeams.h"
#include "res/Resources.h"
#include "song/Song.h"

namespace {

bool g_bSaved = true;

// The next dialog is grabbed into FOLDER/NAME once it shows, then closed with Escape.
void GrabNextDialog(const QString& path)
{
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([path](CDialog& dlg) { g_bSaved = dlg.GetWidget()->grab().save(path) && g_bSaved; })
                                  .Key(Qt::Key_Escape));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirvanta_dialog_shots FOLDER\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    InstallResources();
    InstallUiHandlers();
    uitest::SetUnscriptedHandler([](const CString& what) {
        std::fprintf(stderr, "unexpected %s\n", what.c_str());
        g_bSaved = false;
    });
    const QString folder = QString::fromLocal8Bit(argv[1]);

    GrabNextDialog(folder + "/dialog-note-warning.png");
    ShowNoteWarning(nullptr, "この音の高さで鳴る開放弦はありません。\n指の選び方を変えてください。", 40, 40);

    Note note;
    note.nUserFinger = 1;
    note.nUserString = 3;
    note.nPosition = 5;
    note.chStaccato = 1;
    CNotePropertiesDialog props;
    props.SetFromNote(note);
    props.m_ptScreen = CPoint(40, 40);
    GrabNextDialog(folder + "/dialog-note-properties.png");
    props.DoModal();

    CNoteLinkDialog link;
    link.m_ptScreen = CPoint(40, 40);
    link.m_nLinkChoice = 0;
    GrabNextDialog(folder + "/dialog-note-link.png");
    link.DoModal();
    return g_bSaved ? 0 : 1;
}
