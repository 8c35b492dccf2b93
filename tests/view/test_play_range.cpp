// Range playback from the view: the play-range dialog's bound and first values, the answers it
// refuses against the song, and a range played over and over inside one running timer.
#include <vector>

#include "ViewFixture.h"
#include "platform/mm/MMSystem.h"
#include "res/Texts.h"
#include "tests/platform/ui/DialogProbe.h"

namespace {

// Three 3/4 measures of quarters, 1.5 s each at 120 a minute.
const char* kThreeMeasures =
    "measure 3/4\nnote 64 start=0 dur=72 y=110\nnote 59 start=72 dur=72 y=140\nnote 55 start=144 dur=72 y=160\n"
    "measure 3/4\nnote 50 start=0 dur=72 y=190\nnote 45 start=72 dur=72 y=220\nnote 40 start=144 dur=72 y=250\n"
    "measure 3/4\nnote 52 start=0 dur=72 y=180\nnote 57 start=72 dur=72 y=150\nnote 62 start=144 dur=72 y=120\n";

// Timer identifiers are handed out in order: a probe before and after shows how many timers were
// made in between.
UINT ProbeTimer()
{
    // The one-shot timer gets a 1000 ms delay and is killed at once, so the probe never fires and
    // only its identifier is kept. The probe uses up an identifier itself: a probe getting 7, one
    // timer made after it getting 8, and a second probe getting 9 differ by 2.
    const UINT id = timeSetEvent(1000, 1, [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}, 0, TIME_ONESHOT);
    timeKillEvent(id);
    return id;
}

}  // namespace

// Each test starts with the view framed by a measure bar, whose scroll position is the measure on
// screen, and with the three-measure song loaded.
class PlayRangeTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        pView = CreateFramedView(frame);
        ASSERT_TRUE(pView);
        LoadSong(kThreeMeasures);
    }
    void PlayRange() { frame.SendMessage(WM_COMMAND, ID_PLAY_RANGE, 0); }  // as the tool bar sends it
    static uitest::DialogScript Answer(const char* from, const char* to)
    {
        // Types both bounds and presses OK. The refusal test queues a second script after this one
        // for the dialog that opens again.
        return std::move(uitest::DialogScript().Type(IDC_PR_FROM, from).Type(IDC_PR_TO, to).Click(IDOK));
    }

    MeasureBarFrame frame;
    CMirvantaView* pView = nullptr;
};

TEST_F(PlayRangeTest, ARangeEndingOnTheLastMeasurePlaysToTheEndAndWrapsInsideOneTimer)
{
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      // UDM_GETRANGE returns the upper limit in the low word and
                                      // the lower limit in the high word. MAKELONG(3, 1) therefore
                                      // means the spin runs from 1 to 3, the song's measure count.
                                      EXPECT_EQ(d.GetDlgItem(IDC_PR_FROM_SPIN)->SendMessage(UDM_GETRANGE), MAKELONG(3, 1));
                                  })
                                  .Type(IDC_PR_FROM, "2")
                                  .Type(IDC_PR_TO, "3")
                                  .Click(IDOK));
    const UINT nBefore = ProbeTimer();
    PlayRange();
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
    EXPECT_TRUE(doc.Transport().Player().IsRangeMode());
    EXPECT_EQ(doc.Transport().IsPlaying(), 1);

    std::vector<int> shown;
    // Measures 2 and 3 take 3 s a pass, so 9000 ms make three passes and the last 200 ms start a
    // fourth at measure 2.
    for (int ms = 0; ms < 9200; ++ms) {  // three passes of two measures, and into the fourth
        mm::AdvanceVirtualClock(1);
        DeliverPosted();
        // Only changes are kept, so each visit to a measure counts once, however many milliseconds
        // it lasts.
        if (shown.empty() || shown.back() != frame.scroll.pos) shown.push_back(frame.scroll.pos);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 2, 3, 2, 3, 2}));  // from the score's measure 1
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
    // After nBefore, only the player's timer and the second probe take identifiers. So all three
    // wraps from measure 3 back to 2 ran inside that one timer.
    EXPECT_EQ(ProbeTimer(), nBefore + 2) << "one timer for every pass";

    pView->OnStop();
    EXPECT_EQ(doc.Transport().IsPlaying(), 0);
    // The next opening offers the range just played.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      EXPECT_EQ(TextOf(d, IDC_PR_FROM), CString("2"));
                                      EXPECT_EQ(TextOf(d, IDC_PR_TO), CString("3"));
                                  })
                                  .Click(IDCANCEL));
    PlayRange();
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
}

TEST_F(PlayRangeTest, ARangeOutsideTheSongOrReversedIsWarnedAboutAndAskedAgain)
{
    // Each answer fails one check against the three-measure song: a start past the end, an end
    // past the end, and an end before the start.
    const struct {
        const char* from;
        const char* to;
        const char* warning;
    } cases[] = {{"4", "4", txtPlayRangeFromBeyond}, {"1", "50", txtPlayRangeToBeyond}, {"3", "2", txtPlayRangeReversed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // Cleared for each case, so the single message box checked below belongs to this case.
        uitest::Reset();
        uitest::QueueDialogScript(Answer(c.from, c.to));
        uitest::QueueMessageBoxAnswer(IDOK);
        // After the warning is dismissed, the dialog opens again and must still hold the refused
        // values before Cancel closes it.
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Inspect([&c](CDialog& d) {
                                          EXPECT_EQ(TextOf(d, IDC_PR_FROM), CString(c.from));
                                          EXPECT_EQ(TextOf(d, IDC_PR_TO), CString(c.to));
                                      })
                                      .Click(IDCANCEL));
        PlayRange();
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        CString expected;
        // Each warning text is a format filled with the measure count, here 3.
        expected.Format(c.warning, 3);
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].strText, expected);
        // The mask keeps only the icon bits of the box type and leaves out its button bits.
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, MB_ICONWARNING);
        EXPECT_FALSE(doc.Transport().Player().IsRunning());
        EXPECT_FALSE(doc.Transport().Player().IsRangeMode());
        EXPECT_EQ(doc.Transport().IsPlaying(), 0);
    }
}

TEST_F(PlayRangeTest, AnEmptySongOnlyTellsSoAndARunningPlayerIsLeftAlone)
{
    // With the whole song already playing, the range command must neither open its dialog nor
    // disturb the player.
    pView->OnPlay();
    PlayRange();  // already running: no dialog
    EXPECT_TRUE(uitest::ShownDialogs().empty());
    pView->OnStop();

    // A single measure without notes gives nothing to play, so an information box is shown instead
    // of the range dialog.
    LoadSong("measure 4/4\n");
    uitest::QueueMessageBoxAnswer(IDOK);
    PlayRange();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(doc.Transport().IsPlaying(), 0);
}
