// Draws the dialogs as they open: docs/dialog-note-warning.png, dialog-note-properties.png,
// dialog-note-link.png, the song settings' dialog-capo.png, dialog-time-signature.png,
// dialog-instrument.png, dialog-tempo.png, dialog-tuning.png, dialog-key-signature.png,
// dialog-about.png, dialog-finger-string.png, dialog-measure-range.png, dialog-play-range.png
// dialog-playlist.png (the file dialog with its panel) and dialog-open.png (the open-file dialog).
// Usage: mirvanta_dialog_shots FOLDER
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dialogs/AboutDialog.h"
#include "dialogs/CapoDialog.h"
#include "dialogs/FingerStringDialog.h"
#include "dialogs/InstrumentDialog.h"
#include "dialogs/KeySignatureDialog.h"
#include "dialogs/MeasureRangeDialog.h"
#include "dialogs/NoteLinkDialog.h"
#include "dialogs/NotePropertiesDialog.h"
#include "dialogs/NoteWarningDialog.h"
#include "dialogs/NumberInputDialog.h"
#include "dialogs/PlayRangeDialog.h"
#include "dialogs/TimeSignatureDialog.h"
#include "dialogs/TuningDialog.h"
#include "dialogs/templates/DialogTables.h"
#include "docs/gen/ShotSetup.h"
#include "platform/core/FileDialog.h"
#include "platform/ui/WinApp.h"
#include "res/Resources.h"
#include "res/Texts.h"
#include "song/Song.h"
#include "tests/support/UiScripts.h"
#include "view/Playlist.h"

namespace {

bool g_bSaved = true;

// The next dialog is grabbed into FOLDER/NAME once it shows, then closed with Escape.
void GrabNextDialog(const QString& path)
{
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([path](CDialog& dlg) { g_bSaved = dlg.GetWidget()->grab().save(path) && g_bSaved; })
                                  .Key(Qt::Key_Escape));
}

// Lets a file dialog read its folder: until its list shows files, five seconds at most.
void WaitForFiles(QWidget* window)
{
    auto* files = window->findChild<QTreeView*>("treeView");
    for (int i = 0; i < 250 && files && files->model()->rowCount(files->rootIndex()) == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The playlist's file dialog, whole, once its folder has been read; closed through its panel.
void GrabNextFileDialog(const QString& path)
{
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([path](CDialog& panel) {
                                      QWidget* window = panel.GetWidget()->window();
                                      WaitForFiles(window);
                                      g_bSaved = window->grab().save(path) && g_bSaved;
                                  })
                                  .Click(IDC_PL_CANCEL));
}

// The plain file dialog is no CDialog for a script to hold: it is found once it is the modal
// window, grabbed once its folder has been read, and cancelled.
void GrabNextPlainFileDialog(const QString& path)
{
    QTimer::singleShot(100, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            GrabNextPlainFileDialog(path);
            return;
        }
        WaitForFiles(dialog);
        g_bSaved = dialog->grab().save(path) && g_bSaved;
        dialog->reject();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirvanta_dialog_shots FOLDER\n");
        return 2;
    }
    UseOffscreenByDefault();
    QApplication qapp(argc, argv);
    InstallShotHandlers(&g_bSaved);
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

    CCapoDialog capo;
    capo.m_nCapoChoice = 2;
    GrabNextDialog(folder + "/dialog-capo.png");
    capo.DoModal();

    CTimeSignatureDialog meter;
    meter.m_nMeterChoice = 14;
    GrabNextDialog(folder + "/dialog-time-signature.png");
    meter.DoModal();

    CInstrumentDialog instrument;
    instrument.m_nProgramChoice = 24;
    instrument.m_nOctaveChoice = 0;
    GrabNextDialog(folder + "/dialog-instrument.png");
    instrument.DoModal();

    CNumberInputDialog tempo;
    tempo.m_nValue = 120;
    GrabNextDialog(folder + "/dialog-tempo.png");
    tempo.DoModal();

    CTuningDialog tuning;
    for (int i = 0; i < 6; ++i) tuning.m_nPitchChoice[i] = PitchChoiceOf(i, kStandardTuning[i]);
    tuning.m_nPitchChoice[5] = PitchChoiceOf(5, 38);
    GrabNextDialog(folder + "/dialog-tuning.png");
    tuning.DoModal();

    CKeySignatureDialog key;
    key.m_nKeyChoice = 10;
    GrabNextDialog(folder + "/dialog-key-signature.png");
    key.DoModal();

    CAboutDialog about;
    about.m_strVersion = "Mirvanta バージョン 0.1";
    GrabNextDialog(folder + "/dialog-about.png");
    about.DoModal();
    CFingerStringDialog finger;
    finger.m_ptScreen = CPoint(40, 40);
    finger.m_nMode = kMissingString;
    finger.m_nFingerChoice = 2;
    GrabNextDialog(folder + "/dialog-finger-string.png");
    finger.DoModal();

    CMeasureRangeDialog range;
    range.m_nMaxMeasure = 12;
    range.m_nMode = kMeasureMove;
    range.m_nFrom = 3;
    range.m_nTo = 4;
    range.m_nTarget = 9;
    GrabNextDialog(folder + "/dialog-measure-range.png");
    range.DoModal();

    CPlayRangeDialog play;
    play.m_nMaxMeasure = 12;
    play.m_nFrom = 2;
    play.m_nTo = 3;
    GrabNextDialog(folder + "/dialog-play-range.png");
    play.DoModal();

    // A folder of songs to show, half of them already in the list.
    const std::filesystem::path songs = std::filesystem::temp_directory_path() / "曲";
    std::filesystem::create_directories(songs);
    for (const char* name : {"greensleeves.mvn", "lagrima.mvn", "romance.mvn", "estudio-em.mvn"}) std::ofstream(songs / name).put('\0');
    // The file dialogs as the program shows them: in Japanese, opening at home, here the songs.
    UseJapaneseInQt();
    setenv("HOME", songs.c_str(), 1);
    g_arrPlaylist = {(songs / "greensleeves.mvn").string(), (songs / "lagrima.mvn").string()};
    CFileDialog playlist(TRUE, txtSongExtension, nullptr,
                         OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, txtSongFilter);
    playlist.SetTitle(txtPlaylistTitle);
    playlist.SetPanel(*BuildTemplate(kPlaylistPanelTable), PlaylistHook);
    GrabNextFileDialog(folder + "/dialog-playlist.png");
    playlist.DoModal();

    uitest::SetUnscriptedHandler(nullptr);  // the real dialog, not a scripted answer
    CFileDialog open(TRUE, txtSongExtension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, txtSongFilter);
    GrabNextPlainFileDialog(folder + "/dialog-open.png");
    open.DoModal();
    return g_bSaved ? 0 : 1;
}
