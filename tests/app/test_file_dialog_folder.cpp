// The file dialogs open in the folder a file was last chosen in, also after a restart, else in the
// user's home; and the file list writes its dates, kinds and sizes the Japanese way, in full.
#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QHeaderView>
#include <QTreeView>
#include <filesystem>
#include <optional>

#include "AppFixture.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WinApp.h"
#include "res/Ids.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary tree with the folders home, songs and saved, and HOME points at
// home. That home folder is the answer expected whenever no usable folder is remembered.
class FileDialogFolderTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        root = fs::path(::testing::TempDir()) / "dialog-folders";
        // A tree left by an earlier run is removed first, so an old remembered file or folder
        // cannot change what a dialog opens in.
        fs::remove_all(root);
        for (const char* sub : {"home", "songs", "saved"}) fs::create_directories(root / sub);
        m_home.emplace("HOME", (root / "home").string());
    }
    void TearDown() override
    {
        // The program is ended before HOME is restored, so it finishes while still seeing the
        // test's home folder.
        AppTest::TearDown();
        m_home.reset();
        fs::remove_all(root);
    }
    void Restart()
    {
        // A full exit and new start means any folder found afterwards must have been read back
        // from kept settings, not from memory.
        app.ExitInstance();
        ASSERT_TRUE(Start());
    }
    // The folder the next dialog of a command opened in; the dialog answers with path.
    CString FolderOf(UINT nCommand, std::optional<CString> path = std::nullopt)
    {
        // Clears the record of shown dialogs so index 0 is this command's dialog. It then queues a
        // single answer, where nullopt means the dialog is cancelled. If no dialog appeared, it
        // returns an empty CString so the comparison fails instead of indexing an empty list.
        uitest::Reset();
        uitest::QueueFileDialogAnswer(path);
        Command(nCommand);
        EXPECT_EQ(uitest::ShownFileDialogs().size(), 1u);
        return uitest::ShownFileDialogs().empty() ? CString() : uitest::ShownFileDialogs()[0].strInitialDir;
    }
    // Builds the expected folder in the same CString form as strInitialDir.
    CString Dir(const char* sub) const { return CString((root / sub).string()); }

    fs::path root;
    std::optional<ScopedEnv> m_home;
};

// Open first starts at home because nothing has been chosen yet. Choosing songs/a.mvn makes songs
// the start folder, and it survives a restart for Save As. The file chosen there, saved/b.mvn,
// then makes saved the start folder after the next restart.
TEST_F(FileDialogFolderTest, OpenAndSaveAsStartWhereAFileWasLastChosenAcrossRunsElseAtHome)
{
    ASSERT_TRUE(Start());
    const std::string song = WriteSongFile((root / "songs" / "a.mvn").string(), "measure 4/4\n");
    EXPECT_EQ(FolderOf(ID_FILE_OPEN, CString(song)), Dir("home"));
    EXPECT_EQ(FolderOf(ID_FILE_OPEN), Dir("songs"));  // a cancelled dialog changes nothing

    Restart();
    EXPECT_EQ(FolderOf(ID_FILE_SAVE_AS, CString((root / "saved" / "b.mvn").string())), Dir("songs"));
    Restart();
    EXPECT_EQ(FolderOf(ID_FILE_OPEN), Dir("saved"));

    // A remembered folder that is gone leads home again.
    fs::remove_all(root / "saved");
    EXPECT_EQ(FolderOf(ID_FILE_OPEN), Dir("home"));
}

TEST_F(FileDialogFolderTest, ThePlaylistDialogOpensInTheLastFolderAndDatesItsFilesInJapanese)
{
    // The locale has to be set before Start, since the dialog's texts follow the locale in force
    // when it is built.
    UseJapaneseInQt();  // as the program's main does
    ASSERT_TRUE(Start());
    const std::string song = WriteSongFile((root / "songs" / "a.mvn").string(), "measure 4/4\n");
    fs::create_directories(root / "songs" / "sub");
    // big.mvn is grown to 54321 bytes so its size text is long enough to be cut off in a narrow
    // column.
    fs::resize_file(WriteSongFile((root / "songs" / "big.mvn").string(), "measure 4/4\n"), 54321);
    // Choosing a.mvn remembers songs, and the restart proves the playlist dialog reads that kept
    // folder.
    FolderOf(ID_FILE_OPEN, CString(song));
    Restart();

    QString shownFolder, shownDate, folderKind, bigSize;
    int nSizeColumnWidth = 0, nBigSizeWidth = 0;
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([&](CDialog& panel) {
                                      // The script gets the playlist panel, and its top-level
                                      // window is expected to be a QFileDialog.
                                      auto* dialog = qobject_cast<QFileDialog*>(panel.GetWidget()->window());
                                      ASSERT_TRUE(dialog);
                                      shownFolder = dialog->directory().absolutePath();
                                      auto* files = dialog->findChild<QTreeView*>("treeView");
                                      ASSERT_TRUE(files);
                                      // The file list fills in after events are processed. The
                                      // loop pumps events up to 250 times, each for at most 20 ms,
                                      // until all three texts are found. Columns are read as 0
                                      // name, 1 size, 2 kind and 3 date.
                                      for (int i = 0; i < 250 && (shownDate.isEmpty() || folderKind.isEmpty() || bigSize.isEmpty()); ++i) {
                                          QApplication::processEvents(QEventLoop::AllEvents, 20);
                                          const QModelIndex root = files->rootIndex();
                                          for (int r = 0; r < files->model()->rowCount(root); ++r) {
                                              const auto column = [&](int c) { return files->model()->index(r, c, root).data().toString(); };
                                              if (column(0) == "a.mvn") shownDate = column(3);
                                              if (column(0) == "sub") folderKind = column(2);
                                              if (column(0) == "big.mvn") bigSize = column(1);
                                          }
                                      }
                                      // The widths are measured only after the rows are loaded, so
                                      // the column has had its chance to fit the size text.
                                      nSizeColumnWidth = files->header()->sectionSize(1);
                                      nBigSizeWidth = files->fontMetrics().horizontalAdvance(bigSize);
                                  })
                                  .Click(IDC_PL_CANCEL));
    Command(ID_PLAYLIST);

    EXPECT_EQ(shownFolder.toStdString(), std::string(Dir("songs").c_str()));
    const QDateTime modified = QFileInfo(QString::fromStdString(song)).lastModified();
    EXPECT_EQ(shownDate, QLocale(QLocale::Japanese, QLocale::Japan).toString(modified, QLocale::ShortFormat));
    // Beyond matching the Japanese short format, the date must carry a four-digit year, e.g.
    // 2024/05/07 9:05, not a shortened one.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}$)").match(shownDate).hasMatch())
        << shownDate.toStdString();
    EXPECT_EQ(folderKind.toStdString(), "フォルダー");
    // The size is shown whole, not cut off.
    EXPECT_FALSE(bigSize.isEmpty());
    // The column must be wider than the drawn size text, so Qt has no need to elide it.
    EXPECT_GT(nSizeColumnWidth, nBigSizeWidth) << bigSize.toStdString();
}

}  // namespace
