// The playlist: the file dialog's panel pressed where a user presses (add all, one file selected,
// move, remove, OK, Cancel), the order the songs play in, and a song deleted from under the list.
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "ViewFixture.h"
#include "platform/core/AppBase.h"
#include "res/Texts.h"
#include "tests/platform/core/ScopedEnv.h"
#include "tests/platform/ui/DialogProbe.h"
#include "view/Playlist.h"

namespace fs = std::filesystem;

namespace {

// Reads the panel's list back as CStrings, in the order shown, converting each entry's text
// through UTF-8.
std::vector<CString> ListEntries(CDialog& panel)
{
    std::vector<CString> entries;
    auto* list = qobject_cast<QListWidget*>(panel.GetDlgItem(IDC_PL_LIST)->GetWidget());
    for (int i = 0; i < list->count(); ++i) entries.emplace_back(list->item(i)->text().toUtf8().toStdString());
    return entries;
}

// Selects an entry of the list as a click does.
void ClickEntry(CDialog& panel, int nRow)
{
    auto* list = qobject_cast<QListWidget*>(panel.GetDlgItem(IDC_PL_LIST)->GetWidget());
    // Press and release go to the viewport at the centre of the row, because item views take their
    // mouse input there. The selection then changes as it does for a real click.
    const QPoint at = list->visualItemRect(list->item(nRow)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
}

// Clicks (or double-clicks) a file in the file dialog's own list, once the folder has been read.
void ClickFile(CDialog& panel, const QString& name, bool bDouble)
{
    // The panel is embedded in the file dialog, so its top-level window is the QFileDialog itself.
    auto* dialog = qobject_cast<QFileDialog*>(panel.GetWidget()->window());
    ASSERT_TRUE(dialog);
    // This is the object name of the list view in Qt's own, non-native file dialog.
    auto* view = dialog->findChild<QListView*>("listView");
    ASSERT_TRUE(view);
    QModelIndex index;
    QElapsedTimer waited;
    waited.start();
    // The folder is read in the background. Events are processed in rounds of up to 20 ms, and the
    // rows are rescanned until the name appears or 5 s have passed.
    while (!index.isValid() && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            if (view->model()->index(r, 0, root).data().toString() == name) index = view->model()->index(r, 0, root);
    }
    // ASSERT leaves only this helper. The script goes on, but the test is already marked failed.
    ASSERT_TRUE(index.isValid()) << name.toStdString();
    const QPoint at = view->visualRect(index).center();
    QWidget* target = view->viewport();
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (bDouble) {
        // Qt reports a double click as press, release, then a MouseButtonDblClick in place of the
        // second press, followed by its own release.
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

}  // namespace

// Every test gets a framed view, the document registered with the application object, and a fresh
// folder. The folder holds three song files, a song text under another extension, and a folder
// whose name ends like a song file.
class PlaylistTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        pView = CreateFramedView(frame);
        ASSERT_TRUE(pView);
        app.SetDocument(&doc);
        folder = fs::path(::testing::TempDir()) / "playlist";
        // The folder is emptied first, so files left by an earlier run cannot appear in the
        // listing or be taken by add-all.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Three one-note songs, a song text that is not a song file, and a folder.
        for (int i = 0; i < 3; ++i) {
            CMirvantaDoc song;
            // Pitches 60, 61 and 62 mark the three songs, and Loaded turns them back into 0, 1 and
            // 2.
            std::istringstream in("measure 3/4\nnote " + std::to_string(60 + i) + " start=0 dur=72 y=130\n");
            ASSERT_TRUE(LoadSongText(in, song));
            ASSERT_TRUE(song.OnSaveDocument(Song(i)));
        }
        std::ofstream(folder / "notes.txt") << "measure 4/4\n";
        fs::create_directories(folder / "more.mvn.d");
        // Keeps HOME on the temporary folder until TearDown resets it.
        home.emplace("HOME", folder.string());  // where the file dialog opens, with no folder remembered
    }
    void TearDown() override
    {
        home.reset();
        // The playlist, its play order and the random flag are globals that outlive the fixture,
        // so each test must start from an empty list.
        g_arrPlaylist.clear();
        g_pPlayOrder.clear();
        g_bRandomPlay = 0;
        doc.Transport().SetPlaylistMode(0 != 0);
        ViewTest::TearDown();
    }
    // Indices start at 0 but file names start at 1, so Song(1) is song2.mvn.
    CString Song(int i) const { return CString((folder / ("song" + std::to_string(i + 1) + ".mvn")).string()); }
    void Playlist() { frame.SendMessage(WM_COMMAND, ID_PLAYLIST, 0); }  // as the tool bar sends it
    // The pitch of the song loaded: which song plays.
    int Loaded() const { return doc.m_pFirstMeasure->pFirstNote ? doc.m_pFirstMeasure->pFirstNote->nPitch - 60 : -1; }
    // The songs that start while the player runs for nMs milliseconds.
    std::vector<int> PlayFor(int nMs)
    {
        std::vector<int> started;
        CString last = doc.GetPathName();
        for (int ms = 0; ms < nMs; ++ms) {
            // Each millisecond moves the virtual clock and then delivers the messages posted
            // meanwhile.
            mm::AdvanceVirtualClock(1);
            DeliverPosted();
            // A new song is noticed only when the document's path changes. The song loaded before
            // the loop is not counted, and neither is a reload under the same path.
            if (doc.GetPathName() != last) {
                last = doc.GetPathName();
                started.push_back(Loaded());
            }
        }
        return started;
    }

    MeasureBarFrame frame;
    CMirvantaView* pView = nullptr;
    CWinAppBase app;
    fs::path folder;
    std::optional<ScopedEnv> home;
};

TEST_F(PlaylistTest, ThePanelSitsInTheFileDialogInPlaceOfItsNameAndButtons)
{
    g_arrPlaylist = {Song(2)};
    g_bRandomPlay = 1;
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([&](CDialog& panel) {
                                      auto* dialog = qobject_cast<QFileDialog*>(panel.GetWidget()->window());
                                      ASSERT_TRUE(dialog);
                                      EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
                                      EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(txtPlaylistTitle.Get()));
                                      // The label and the edit must be hidden. The button box may
                                      // stay, but every button in it must be hidden.
                                      for (const char* name : {"fileNameLabel", "fileNameEdit", "buttonBox"}) {
                                          QWidget* w = dialog->findChild<QWidget*>(name);
                                          ASSERT_TRUE(w) << name;
                                          if (std::string(name) == "buttonBox") {
                                              for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) EXPECT_FALSE(b->isVisible());
                                          } else {
                                              EXPECT_FALSE(w->isVisible()) << name;
                                          }
                                      }
                                      EXPECT_TRUE(panel.GetWidget()->isVisible());
                                      // The check box and the list start from the globals set
                                      // above.
                                      EXPECT_TRUE(Checked(panel, IDC_PL_RANDOM));
                                      EXPECT_EQ(ListEntries(panel), std::vector<CString>{Song(2)});
                                      EXPECT_EQ(TextOf(panel, IDC_PL_ADD_ALL), CString("全ﾌｧｲﾙ追加"));
                                  })
                                  .Click(IDC_PL_CANCEL));
    Playlist();
    EXPECT_EQ(uitest::ShownDialogs().back().strClass, CString("CFileDialogPanel"));
    // Cancel leaves the mode, the accepted flag, the list and the player as they were.
    EXPECT_EQ(doc.Transport().IsPlaylistMode(), 0);
    EXPECT_EQ(g_bPlaylistAccepted, 0);
    EXPECT_EQ(g_arrPlaylist, std::vector<CString>{Song(2)});
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
}

TEST_F(PlaylistTest, TheButtonsAddAllMoveAndRemoveAndAnEmptyListKeepsTheDialogOpen)
{
    // Add-all twice still gives three entries. With row 0 selected, Up changes nothing, and three
    // Downs move Song(0) to row 1, then row 2, then leave it there. The list becomes Song(1),
    // Song(2), Song(0) with row 2 selected.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Click(IDC_PL_ADD_ALL)
                                  .Click(IDC_PL_ADD_ALL)  // nothing twice
                                  .Inspect([&](CDialog& panel) {
                                      EXPECT_EQ(ListEntries(panel), (std::vector<CString>{Song(0), Song(1), Song(2)}));
                                      ClickEntry(panel, 0);
                                  })
                                  .Click(IDC_PL_UP)  // the first stays first
                                  .Click(IDC_PL_DOWN)
                                  .Click(IDC_PL_DOWN)
                                  .Click(IDC_PL_DOWN)  // and the last stays last
                                  .Inspect([&](CDialog& panel) {
                                      EXPECT_EQ(ListEntries(panel), (std::vector<CString>{Song(1), Song(2), Song(0)}));
                                      EXPECT_EQ(panel.GetDlgItem(IDC_PL_LIST)->SendMessage(LB_GETCURSEL), 2);
                                  })
                                  .Click(IDC_PL_UP)
                                  .Click(IDC_PL_REMOVE)
                                  .Inspect([&](CDialog& panel) {
                                      // Up moved Song(0) back to row 1, and Remove took it out.
                                      EXPECT_EQ(ListEntries(panel), (std::vector<CString>{Song(1), Song(2)}));
                                  })
                                  .Click(IDC_PL_REMOVE_ALL)
                                  .Click(IDC_PL_OK)
                                  .Inspect([](CDialog& panel) { EXPECT_TRUE(panel.ContinueModal()); })
                                  .Click(IDC_PL_CANCEL));
    // OK with an empty list left the dialog modal, so only Cancel closed it and nothing was
    // started.
    Playlist();
    EXPECT_TRUE(g_arrPlaylist.empty());
    EXPECT_EQ(doc.Transport().IsPlaylistMode(), 0);
}

TEST_F(PlaylistTest, ASelectedSongIsAddedOnceAndTheDialogsOwnOpenNeverClosesIt)
{
    // The script single-clicks song2.mvn, clicks the folder, then double-clicks song2.mvn. The
    // list ends with that file once, and the dialog's own open action leaves the modal loop
    // running.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& panel) { ClickFile(panel, "song2.mvn", false); })
                                  .Inspect([](CDialog& panel) { ClickFile(panel, "more.mvn.d", false); })
                                  .Inspect([](CDialog& panel) { ClickFile(panel, "song2.mvn", true); })  // Open
                                  .Inspect([&](CDialog& panel) {
                                      EXPECT_TRUE(panel.ContinueModal());
                                      EXPECT_TRUE(panel.GetWidget()->window()->isVisible());
                                      EXPECT_EQ(ListEntries(panel), std::vector<CString>{Song(1)});
                                  })
                                  .Click(IDC_PL_OK));
    Playlist();
    EXPECT_EQ(g_arrPlaylist, std::vector<CString>{Song(1)});
    // The play order holds indices into the playlist, one for each entry.
    EXPECT_EQ(g_pPlayOrder, std::vector<int>{0});
    // OK starts the list at once.
    EXPECT_EQ(doc.Transport().IsPlaylistMode(), 1);
    EXPECT_EQ(doc.GetPathName(), Song(1));
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
    EXPECT_EQ(doc.Transport().IsPlaying(), 1);
    pView->OnStop();
}

TEST_F(PlaylistTest, TheSongsPlayOneAfterAnotherInListOrderAndWrapUntilStopped)
{
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_PL_ADD_ALL).Click(IDC_PL_OK));
    Playlist();
    // OK has already loaded the first entry before any time passes.
    ASSERT_EQ(Loaded(), 0);
    EXPECT_EQ(PlayFor(3200), (std::vector<int>{1, 2, 0, 1, 2}));  // each song lasts about half a second
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
    pView->OnStop();
    EXPECT_EQ(doc.Transport().IsPlaylistMode(), 0);
    // With playlist mode off after Stop, no further song is loaded.
    EXPECT_TRUE(PlayFor(2000).empty());
}

TEST_F(PlaylistTest, RandomPlayShufflesTheOrderAndIsKeptForTheNextOpening)
{
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_PL_ADD_ALL).Click(IDC_PL_RANDOM).Click(IDC_PL_OK));
    Playlist();
    EXPECT_EQ(g_bRandomPlay, 1);
    // Sorting shows the shuffled order is a permutation of 0 to 2, whatever the draws were.
    std::vector<int> sorted = g_pPlayOrder;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    const std::vector<int> order = g_pPlayOrder;
    EXPECT_EQ(Loaded(), order[0]);
    // The first song is already loaded, so the 2200 ms show the other two and then the wrap back
    // to the first.
    EXPECT_EQ(PlayFor(2200), (std::vector<int>{order[1], order[2], order[0]}));
    pView->OnStop();

    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([&](CDialog& panel) {
                                      EXPECT_TRUE(Checked(panel, IDC_PL_RANDOM));
                                      // The list is shown in the order added, not in the shuffled
                                      // order.
                                      EXPECT_EQ(ListEntries(panel), (std::vector<CString>{Song(0), Song(1), Song(2)}));
                                  })
                                  .Click(IDC_PL_CANCEL));
    Playlist();
    EXPECT_EQ(g_pPlayOrder, order);  // cancelled: nothing changes
}

TEST_F(PlaylistTest, ASongDeletedFromUnderTheListIsReportedOnceAndTheListGoesOn)
{
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_PL_ADD_ALL).Click(IDC_PL_OK));
    Playlist();
    ASSERT_EQ(Loaded(), 0);
    // Song(1) is song2.mvn. Deleting it while the first song plays makes its next turn fail.
    fs::remove(Song(1).c_str());
    uitest::QueueMessageBoxAnswer(IDOK);
    // Song 1 is skipped from its first failure on, so the songs started alternate between 2 and 0.
    EXPECT_EQ(PlayFor(3200), (std::vector<int>{2, 0, 2, 0, 2}));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(uitest::ShownMessageBoxes()[0].strText.Find(Song(1)), -1);
    // The failed index is dropped from the play order, which is why only one box appears however
    // often the list wraps.
    EXPECT_EQ(g_pPlayOrder, (std::vector<int>{0, 2}));
    pView->OnStop();

    // With every song gone, the list ends instead of asking again and again.
    fs::remove(Song(0).c_str());
    fs::remove(Song(2).c_str());
    uitest::QueueMessageBoxAnswer(IDOK);
    uitest::QueueMessageBoxAnswer(IDOK);
    // Playlist mode is set again by hand, and the end of a song is signalled directly to the view.
    doc.Transport().SetPlaylistMode(1 != 0);
    pView->SendMessage(WM_PLAY_FINISHED, 0, 0);
    EXPECT_EQ(doc.Transport().IsPlaylistMode(), 0);
    EXPECT_TRUE(g_pPlayOrder.empty());
    // One box comes from before and one from each of the two songs now gone. With no song left,
    // the list ends instead of trying again.
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 3u);
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
}

TEST_F(PlaylistTest, FilesThatOpenButCannotPlayLeaveTheListWithoutAWord)
{
    // A song text renamed as a song file, and a song file without notes.
    std::ofstream(Song(1).c_str(), std::ios::trunc) << "measure 4/4\n";
    CMirvantaDoc empty;
    // An empty document saved as a file opens but has no note to play.
    ASSERT_TRUE(empty.OnSaveDocument(Song(2)));
    for (bool bAllUnplayable : {false, true}) {
        SCOPED_TRACE(bAllUnplayable);
        uitest::Reset();
        // In the second pass song1.mvn is made unplayable too, so no song in the list can play.
        if (bAllUnplayable) std::ofstream(Song(0).c_str(), std::ios::trunc) << "measure 4/4\n";
        LoadSong("measure 3/4\nnote 70 start=0 dur=72 y=100\n");  // the user's own song
        uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_PL_ADD_ALL).Click(IDC_PL_OK));
        Playlist();
        PlayFor(2200);
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
        // Unplayable songs drop out of the order without a message box. When none is left,
        // playlist mode ends.
        EXPECT_EQ(g_pPlayOrder, bAllUnplayable ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_EQ(doc.Transport().IsPlaylistMode(), !bAllUnplayable);
        // With no song playable, the user's own song, pitch 70, stays loaded.
        EXPECT_EQ(Loaded(), bAllUnplayable ? 10 : 0);
        pView->OnStop();
    }
    // The user's song plays to its end and stays.
    pView->OnPlay();
    // The player has stopped by the end of the 1500 ms, and no playlist song has replaced the
    // user's song.
    PlayFor(1500);
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
    EXPECT_EQ(Loaded(), 10);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

// For 50 seeds the shuffle must give a permutation and use exactly six rand() draws. The draw
// after it must equal the seventh draw of a fresh sequence with the same seed.
TEST(PlaylistOrder, ARandomOrderIsAPermutationMadeBySixExchangesWithTheFirstPlace)
{
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::vector<int> order{0, 1, 2};
        std::srand(seed);
        ShufflePlayOrder(order);
        const int next = std::rand();
        std::srand(seed);
        for (int i = 0; i < 6; ++i) std::rand();
        EXPECT_EQ(next, std::rand()) << "six draws for three names";
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        seen.insert(order);
    }
    // Three entries have six possible orders, so more than three distinct results over the seeds
    // shows the draws do change the order.
    EXPECT_GT(seen.size(), 3u);
}
