// The File commands on the running program: Save only when changed, the save dialog for a new
// song, the prompt before replacing a changed song, a foreign file, and files dropped onto the
// window.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <vector>
#include <sys/stat.h>

#include "AppFixture.h"
#include "res/Texts.h"
#include "res/Ids.h"
#include "tests/platform/core/FifoPeer.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOneNote[] = "measure 4/4\nnote 60 start=0 dur=72 y=130\n";

class FileCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_dir = FreshTestFolder();
        ASSERT_TRUE(Start());
    }
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }
    // Ctrl+S on the main window, through its accelerator.
    void PressCtrlS()
    {
        QWidget* w = Frame()->GetWidget();
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    }
    // Drags the URLs over the middle of the score and lets go there, as from a file manager:
    // the events reach the window where the window system delivers them. Whether the window took
    // the drag.
    bool DropOnScore(const QList<QUrl>& urls)
    {
        QWidget* window = Frame()->GetWidget();
        QWidget* score = View()->GetWidget();
        const QPointF at = score->mapTo(window, score->rect().center());
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &drop);
        QCoreApplication::processEvents();  // the file opens once the drop has ended
        return enter.isAccepted() && move.isAccepted() && drop.isAccepted();
    }
    int FilesInFolder() const { return static_cast<int>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator())); }

    fs::path m_dir;
};

TEST_F(FileCommandsTest, CtrlSOnAnUnchangedSongWritesNothing)
{
    // Never saved and unchanged: no dialog, no file.
    PressCtrlS();
    EXPECT_TRUE(uitest::ShownFileDialogs().empty());
    EXPECT_EQ(FilesInFolder(), 0);

    // Saved once and unchanged: the file is left as it is.
    const std::string path = PathOf("kept.mvn");
    LoadSongText(kOneNote);
    Doc()->SetModifiedFlag(TRUE);
    uitest::QueueFileDialogAnswer(CString(path));
    PressCtrlS();
    ASSERT_TRUE(fs::exists(path));
    const auto written = fs::last_write_time(path);
    fs::last_write_time(path, written - std::chrono::hours(1));
    PressCtrlS();
    EXPECT_EQ(fs::last_write_time(path), written - std::chrono::hours(1));
    EXPECT_EQ(uitest::ShownFileDialogs().size(), 1u);
}

TEST_F(FileCommandsTest, CtrlSOnAChangedNewSongAsksForAName)
{
    LoadSongText(kOneNote);
    Doc()->SetModifiedFlag(TRUE);

    uitest::QueueFileDialogAnswer(std::nullopt);  // Cancel
    PressCtrlS();
    ASSERT_EQ(uitest::ShownFileDialogs().size(), 1u);
    const FileDialogRequest& dlg = uitest::ShownFileDialogs()[0];
    EXPECT_FALSE(dlg.bOpenFileDialog);
    EXPECT_EQ(dlg.strDefExt, CString(txtSongExtension.Get()));
    EXPECT_EQ(dlg.strFilter, CString(txtSongFilter.Get()));
    EXPECT_TRUE(dlg.dwFlags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(FilesInFolder(), 0);

    // A bare name gets the song extension; the document takes the name and is clean.
    uitest::QueueFileDialogAnswer(CString(PathOf("tune")));
    PressCtrlS();
    EXPECT_TRUE(fs::exists(PathOf("tune.mvn")));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), CString(PathOf("tune.mvn")));
    EXPECT_EQ(Frame()->GetWindowText(), CString("tune.mvn - ") + txtFrameTitle.Get());
}

TEST_F(FileCommandsTest, SaveAsWritesANewFileAndAdoptsIt)
{
    LoadSongText(kOneNote);
    uitest::QueueFileDialogAnswer(CString(PathOf("copy.mvn")));
    Command(ID_FILE_SAVE_AS);  // also for an unchanged song
    EXPECT_TRUE(fs::exists(PathOf("copy.mvn")));
    EXPECT_EQ(Doc()->GetPathName(), CString(PathOf("copy.mvn")));
}

TEST_F(FileCommandsTest, OpenOnAChangedSongAsksToSaveFirst)
{
    const std::string other = WriteSongFile("other.mvn", "measure 4/4\nmeasure 4/4\nmeasure 4/4\n");
    LoadSongText(kOneNote);
    Doc()->SetModifiedFlag(TRUE);

    // Cancel at the question keeps the changed song.
    uitest::QueueFileDialogAnswer(CString(other));
    uitest::QueueMessageBoxAnswer(IDCANCEL);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_NE(uitest::ShownMessageBoxes()[0].strText.Find("無題"), -1);  // the untitled song by its name
    EXPECT_TRUE(uitest::ShownFileDialogs()[0].bOpenFileDialog);
    EXPECT_TRUE(uitest::ShownFileDialogs()[0].dwFlags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(Doc()->CountMeasures(), 1);
    EXPECT_TRUE(Doc()->IsModified());

    // Yes saves it (asking for a name: it has none) and then opens the other one.
    uitest::QueueFileDialogAnswer(CString(other));
    uitest::QueueMessageBoxAnswer(IDYES);
    uitest::QueueFileDialogAnswer(CString(PathOf("first.mvn")));
    Command(ID_FILE_OPEN);
    EXPECT_TRUE(fs::exists(PathOf("first.mvn")));
    EXPECT_EQ(Doc()->CountMeasures(), 3);
    EXPECT_EQ(Doc()->GetPathName(), CString(other));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(FileCommandsTest, TheSampleSongNeverReplacesAChangedSongWhoseSavingWasCancelled)
{
    LoadSongText(kOneNote);
    Doc()->SetModifiedFlag(TRUE);
    uitest::QueueMessageBoxAnswer(IDOK);             // the sample's own box
    uitest::QueueMessageBoxAnswer(IDYES);            // save it first?
    uitest::QueueFileDialogAnswer(std::nullopt);     // ... then cancel the save dialog
    Command(ID_SAMPLE_SONG);
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(Doc()->CountAllNotes(), 1);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(FileCommandsTest, TheSampleSongAsksFirstAndCancelKeepsTheSongAsItWas)
{
    const struct {
        const char* what;
        std::vector<int> answers;  // the sample's box, then the save prompt
        bool bReplaced;
    } cases[] = {
        {"cancel at once", {IDCANCEL}, false},
        {"cancel the save prompt", {IDOK, IDCANCEL}, false},
        {"drop the changes", {IDOK, IDNO}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::Reset();
        LoadSongText(kOneNote);
        Doc()->SetCapo(3);  // a change to keep, one step of undo
        for (int answer : c.answers) uitest::QueueMessageBoxAnswer(answer);
        Command(ID_SAMPLE_SONG);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), c.answers.size());
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].strText, CString(txtSampleSongAsk));
        if (c.bReplaced) {
            EXPECT_EQ(Doc()->CountMeasures(), 32);
            continue;
        }
        EXPECT_EQ(Doc()->CountAllNotes(), 1);
        EXPECT_EQ(Doc()->m_nCapo, 3);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(Doc()->CanUndo());
    }
}

TEST_F(FileCommandsTest, AForeignFileWarnsAndLeavesAnUntitledNewSong)
{
    const std::string path = PathOf("notes.txt");
    std::ofstream(path) << "not a song at all, just some words in a text file\n";
    uitest::QueueFileDialogAnswer(CString(path));
    uitest::QueueMessageBoxAnswer(IDOK);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, 0u);
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    EXPECT_EQ(Doc()->GetTitle(), CString("無題"));
    EXPECT_EQ(Doc()->CountMeasures(), 1);
    EXPECT_EQ(Doc()->CountAllNotes(), 0);
}

TEST_F(FileCommandsTest, ANamedPipeIsRefusedAtOnceAndTheMessageSaysWhy)
{
    const std::string fifo = PathOf("pipe.mvn");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FifoPeer peer(fifo);
    uitest::QueueFileDialogAnswer(CString(fifo));
    uitest::QueueMessageBoxAnswer(IDOK);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const CString& text = uitest::ShownMessageBoxes()[0].strText;
    EXPECT_NE(text.Find(fifo.c_str()), -1) << text.c_str();
    EXPECT_NE(text.Find(txtNotAFile), -1) << text.c_str();
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
}

TEST_F(FileCommandsTest, FileCommandsAreGreyWhilePlayingAndBackAfterStop)
{
    LoadSongText(kOneNote);
    constexpr UINT kGreyedWhilePlaying[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SAMPLE_SONG, ID_LENGTH_4, ID_DELETE_MEASURES};
    auto enabled = [this](UINT id) {
        CCmdUI ui(id);
        ui.DoUpdate(Frame());
        return ui.m_bEnabled;
    };
    Command(ID_PLAY);
    ASSERT_EQ(Doc()->Transport().IsPlaying(), 1);
    Frame()->UpdateCommandUI();
    for (UINT id : kGreyedWhilePlaying) EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(Frame()->m_wndToolBar.IsButtonEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(Frame()->m_wndNoteBar.IsButtonEnabled(ID_LENGTH_4));
    EXPECT_TRUE(Frame()->m_wndPlayBar.IsButtonEnabled(ID_STOP));  // the play commands stay
    EXPECT_FALSE(enabled(ID_FILE_SAVE_AS));
    // Grey commands do not run from their accelerator either.
    Doc()->SetModifiedFlag(TRUE);
    PressCtrlS();
    EXPECT_TRUE(uitest::ShownFileDialogs().empty());

    Command(ID_STOP);
    Frame()->UpdateCommandUI();
    for (UINT id : kGreyedWhilePlaying) EXPECT_TRUE(enabled(id)) << id;
    EXPECT_TRUE(Frame()->m_wndToolBar.IsButtonEnabled(ID_FILE_SAVE));
}

TEST_F(FileCommandsTest, UnfingeredNotesStayGreyUntilTheFingeringIsComputed)
{
    LoadSongText(kOneNote);
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Frame()->m_wndNoteBar.IsButtonEnabled(ID_UNFINGERED_NOTES));
    Command(ID_PLAY);  // the first playback computes the fingering
    Command(ID_STOP);
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(Frame()->m_wndNoteBar.IsButtonEnabled(ID_UNFINGERED_NOTES));
}

TEST_F(FileCommandsTest, AFileDroppedOnTheWindowOpensAfterAskingAboutAChangedSong)
{
    const std::string other = WriteSongFile("dropped.mvn", "measure 4/4\nmeasure 4/4\nmeasure 4/4\n");
    LoadSongText(kOneNote);
    Doc()->SetModifiedFlag(TRUE);

    uitest::QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_TRUE(DropOnScore({QUrl::fromLocalFile(QString::fromStdString(other))}));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(Doc()->CountAllNotes(), 1);
    EXPECT_TRUE(Doc()->IsModified());

    // Of several files the first opens; the song has one window.
    uitest::QueueMessageBoxAnswer(IDNO);
    EXPECT_TRUE(DropOnScore({QUrl::fromLocalFile(QString::fromStdString(other)), QUrl::fromLocalFile("/etc/hostname")}));
    EXPECT_EQ(Doc()->GetPathName(), CString(other));
    EXPECT_EQ(Doc()->CountMeasures(), 3);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(FileCommandsTest, DropsAreRefusedWhileASongPlaysAndWhenTheyHoldNoFile)
{
    const std::string other = WriteSongFile("dropped.mvn", "measure 4/4\nmeasure 4/4\nmeasure 4/4\n");
    EXPECT_FALSE(DropOnScore({QUrl("https://example.org/song.mvn")}));
    EXPECT_FALSE(DropOnScore({}));

    LoadSongText(kOneNote);
    Command(ID_PLAY);
    ASSERT_EQ(Doc()->Transport().IsPlaying(), 1);
    EXPECT_FALSE(DropOnScore({QUrl::fromLocalFile(QString::fromStdString(other))}));
    EXPECT_EQ(Doc()->CountAllNotes(), 1);
    EXPECT_EQ(Doc()->Transport().IsPlaying(), 1);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

}  // namespace
