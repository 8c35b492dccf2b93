// Start-up and shutdown of the whole program: one instance, the command line, the main window.
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "platform/core/Sync.h"
#include "res/Texts.h"
#include "tests/platform/core/LockSquatter.h"

namespace {

// Two measures with one note in the first; the recovery test appends a third measure to tell its
// two files apart.
constexpr char kTwoMeasures[] = "measure 4/4\nnote 60 start=0 dur=72 y=130\nmeasure 3/4\n";

TEST_F(AppTest, StartsWithANewSongInTheScoreDisplay)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame()->IsWindowVisible());
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetDocument(), Doc());
    EXPECT_EQ(Doc()->CountMeasures(), 1);
    EXPECT_EQ(Doc()->Transport().IsPlaying(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Frame()->GetWindowText(), CString("無題 - ") + txtFrameTitle.Get());  // an untitled song
    // A song of one measure gives the measure scroll bar a range of 1 to 1.
    CWnd* bar = Frame()->m_wndMeasureBar.GetDlgItem(IDC_MEASURE_SCROLL);
    ASSERT_NE(bar, nullptr);
    int nMin = 0, nMax = 0;
    bar->GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 1);
    EXPECT_EQ(bar->GetScrollPos(), 1);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

TEST_F(AppTest, ASecondStartWarnsAndEndsWithoutWaitingLong)
{
    // Holding the named mutex here plays the part of an instance already running; Lock(0) takes it
    // without waiting.
    CMutex other(FALSE, "MirvantaMutex");
    CSingleLock firstInstance(&other);
    ASSERT_TRUE(firstInstance.Lock(0));
    uitest::QueueMessageBoxAnswer(IDOK);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(Start());
    const auto waited = std::chrono::steady_clock::now() - t0;
    // A hang guard, not a speed test: the lock is tried for 100 ms only.
    EXPECT_LT(waited, std::chrono::seconds(2));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const MessageBoxRequest& box = uitest::ShownMessageBoxes()[0];
    // The warning has no owner, since no main window has been made when it is shown.
    EXPECT_EQ(box.pOwner, nullptr);
    EXPECT_EQ(box.nType & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(box.strText, CString(txtSecondInstance.Get()));
    EXPECT_EQ(app.m_pMainWnd, nullptr);

    // Once the first instance is gone, a start succeeds.
    firstInstance.Unlock();
    // After the refused start, the same app object can still start once the mutex is free.
    EXPECT_TRUE(Start());
}

TEST_F(AppTest, ASecondStartWithAFileNamesTheFileItDidNotOpen)
{
    CMutex other(FALSE, "MirvantaMutex");
    CSingleLock firstInstance(&other);
    ASSERT_TRUE(firstInstance.Lock(0));
    uitest::QueueMessageBoxAnswer(IDOK);
    // The file name is still quoted in the warning, in 「」, together with the second-instance text.
    EXPECT_FALSE(Start({"--midi-out=null", "/songs/not opened.mvn"}));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const MessageBoxRequest& box = uitest::ShownMessageBoxes()[0];
    EXPECT_EQ(box.nType & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_NE(box.strText.Find("「/songs/not opened.mvn」"), -1) << box.strText.c_str();
    EXPECT_NE(box.strText.Find(txtSecondInstance.Get()), -1) << box.strText.c_str();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(AppTest, WhenNoInstanceLockCanBeMadeTheUserDecidesWhetherToStart)
{
    // LockSquatter holds the lock's name as another user, so this process can neither take nor
    // create the lock, which is a different case from the second instance above.
    if (::geteuid() != 0) GTEST_SKIP() << "taking the lock's name as another user needs root";
    const LockSquatter squatter("MirvantaMutex");
    ASSERT_TRUE(squatter.Held());

    uitest::QueueMessageBoxAnswer(IDNO);
    EXPECT_FALSE(Start());
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const MessageBoxRequest& box = uitest::ShownMessageBoxes()[0];
    EXPECT_EQ(box.nType & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(box.nType & MB_ICONMASK, MB_ICONWARNING);
    // The text differs from the second-instance warning, so the user can tell the two cases apart.
    EXPECT_NE(box.strText, CString(txtSecondInstance.Get()));
    EXPECT_EQ(app.m_pMainWnd, nullptr);

    uitest::QueueMessageBoxAnswer(IDYES);
    EXPECT_TRUE(Start());
    EXPECT_TRUE(Frame()->IsWindowVisible());
}

TEST_F(AppTest, OpensTheSongFileNamedOnTheCommandLine)
{
    const std::string path = WriteSongFile("cmdline.mvn", kTwoMeasures);
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(Doc()->GetPathName(), CString(path));
    // The count of two comes from kTwoMeasures, which shows the file was read rather than a new
    // song made.
    EXPECT_EQ(Doc()->CountMeasures(), 2);
    EXPECT_EQ(Frame()->GetWindowText(), CString("cmdline.mvn - ") + txtFrameTitle.Get());
}

// Songs kept when the program was ended by a signal are offered at the next start, newest first:
// Yes shows one as an untitled, changed song and leaves the older ones for later; No lets it go.
TEST_F(AppTest, SongsKeptAtAnEndBySignalAreOfferedAtTheNextStart)
{
    const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/mirvanta/";
    // bNewerLeft and bOlderLeft tell whether each kept file still exists after the start; a file
    // is removed once it is answered Yes or No.
    const struct { const char* what; std::vector<int> answers; int nMeasures; bool bNewerLeft, bOlderLeft; } cases[] = {
        {"yes to the newest", {IDYES}, 3, false, true},
        {"no, then yes to the older", {IDNO, IDYES}, 2, false, false},
        {"no to both", {IDNO, IDNO}, 1, false, false},
        {"no answer: the box closed as the program was ended", {IDCANCEL}, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(folder);
        const std::string older = WriteSongFile(folder + "recovered-20240101-090000-7.mvn", kTwoMeasures);
        // The newer file has three measures and the older two, so the measure count shows which
        // one was taken.
        const std::string newer = WriteSongFile(folder + "recovered-20240102-090000-8.mvn", kTwoMeasures + std::string("measure 2/4\n"));
        uitest::Reset();
        for (int answer : c.answers) uitest::QueueMessageBoxAnswer(answer);
        ASSERT_TRUE(Start());
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), c.answers.size());
        // The first box asks about the newer file, as the first case shows: Yes there gives three
        // measures.
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType, UINT(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(Doc()->CountMeasures(), c.nMeasures);
        // The song counts as changed only when a kept song was taken, because it then exists in no
        // file.
        const bool bTaken = c.answers.back() == IDYES;
        EXPECT_EQ(Doc()->IsModified(), bTaken);
        EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
        EXPECT_EQ(Doc()->GetTitle(), CString("無題"));
        EXPECT_EQ(std::filesystem::exists(newer), c.bNewerLeft);
        EXPECT_EQ(std::filesystem::exists(older), c.bOlderLeft);
        // Each case ends its own instance and empties the folder, so the next case starts from the
        // same two files.
        Doc()->SetModifiedFlag(FALSE);
        app.ExitInstance();
        std::filesystem::remove_all(folder);
    }
}

TEST_F(AppTest, AFileThatCannotBeReadIsReportedInJapaneseThenANewSongStarts)
{
    const std::string empty = ::testing::TempDir() + "empty-song.mvn";
    // A file of zero bytes exists but holds no song, the second way a read fails.
    std::ofstream(empty, std::ios::trunc).close();
    for (const std::string& path : {::testing::TempDir() + "no-such-song.mvn", empty}) {
        SCOPED_TRACE(path);
        uitest::Reset();
        uitest::QueueMessageBoxAnswer(IDOK);
        ASSERT_TRUE(Start({path}));
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        EXPECT_NE(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, 0u);
        CString text = uitest::ShownMessageBoxes()[0].strText;
        const int at = text.Find(path.c_str());
        ASSERT_NE(at, -1);
        // The message with the path cut out must hold no letters by std::isalpha, so only the path
        // may be in Latin script.
        const std::string rest = std::string(text.Left(at).c_str()) + text.Mid(at + static_cast<int>(path.size())).c_str();
        EXPECT_EQ(std::count_if(rest.begin(), rest.end(), [](unsigned char ch) { return std::isalpha(ch) != 0; }), 0) << rest;
        EXPECT_TRUE(Frame()->IsWindowVisible());
        EXPECT_EQ(Doc()->CountMeasures(), 1);
        EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
        EXPECT_EQ(Doc()->GetTitle(), CString("無題"));
        app.ExitInstance();
    }
}

TEST_F(AppTest, WithoutAMidiOutputTheProgramWarnsAndCloses)
{
    // A wav file in a folder that does not exist makes the output fail to open.
    mm::SetOutputSpec("wav:" + ::testing::TempDir() + "no-such-folder/out.wav");
    uitest::QueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(Start());
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, MB_ICONWARNING);
    // The warning tells how to choose each of the other outputs.
    const CString& text = uitest::ShownMessageBoxes()[0].strText;
    for (const char* choice : {"MIRVANTA_MIDI_OUT", "fluidsynth", "alsa", "wav:", "record:", "null"})
        EXPECT_NE(text.Find(choice), -1) << choice << " missing from: " << text.c_str();
    // A frame object is made but has no window, and Run must not wait on it.
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(app.m_pMainWnd->IsWindow());
    EXPECT_EQ(app.Run(), 0);  // the loop ends at once instead of running without a window
}

TEST_F(AppTest, ClosingTheWindowAsksAboutAChangedSong)
{
    ASSERT_TRUE(Start());
    Doc()->SetModifiedFlag(TRUE);
    uitest::QueueMessageBoxAnswer(IDCANCEL);
    Frame()->GetWidget()->close();
    // Cancel stops the close, so the frame's window still exists.
    EXPECT_TRUE(Frame()->IsWindow());  // Cancel keeps the program running
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_TYPEMASK, MB_YESNOCANCEL);

    // No drops the changes, so the second close goes through without saving.
    uitest::QueueMessageBoxAnswer(IDNO);
    Frame()->GetWidget()->close();
    EXPECT_FALSE(Frame()->IsWindow());
}

TEST_F(AppTest, AfterTheWindowClosesThePlayerCanNoLongerPostToTheView)
{
    ASSERT_TRUE(Start());
    LoadSongText("measure 4/4\nnote 60 start=0 dur=288 y=130 string=2 finger=1\n");
    Command(ID_PLAY);
    ASSERT_TRUE(Doc()->Transport().Player().IsRunning());
    Doc()->SetModifiedFlag(FALSE);
    CMirvantaView* pView = View();
    // While the window is open, a post to the view is accepted.
    EXPECT_TRUE(pView->PostMessage(WM_PLAY_MEASURE, 1, 0));
    Frame()->GetWidget()->close();
    // The view's widget is deleted with the frame's: the player's ticks must find no target.
    EXPECT_FALSE(pView->PostMessage(WM_PLAY_MEASURE, 1, 0));
    // Runs the deletions queued by the close before the fixture's teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
