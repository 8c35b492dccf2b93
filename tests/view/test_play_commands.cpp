// Play, pause, stop and the sample song on a real view, with the player on the virtual clock.
#include <QImage>

#include "platform/core/Resources.h"
#include "playback/MidiOutDevice.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"
#include "platform/core/AppBase.h"
#include "res/Texts.h"
#include "ViewFixture.h"
#include "view/Playlist.h"
#include "view/ViewLayout.h"

namespace {

// Two 3/4 measures of open-string quarters: 1.5 s each at 120 a minute.
const char* kTwoMeasures =
    "measure 3/4\n"
    "note 64 start=0 dur=72 y=110\nnote 59 start=72 dur=72 y=140\nnote 55 start=144 dur=72 y=160\n"
    "measure 3/4\n"
    "note 50 start=0 dur=72 y=190\nnote 45 start=72 dur=72 y=220\nnote 40 start=144 dur=72 y=250\n";

}  // namespace

// Fixture for the play commands: the view sits in a MeasureBarFrame, so the frame's scroll
// position, label and system commands record what the view does to the measure bar and the window
// while the player runs on the virtual clock.
class PlayCommandsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        pView = CreateFramedView(frame);
        ASSERT_TRUE(pView);
    }
    // Runs the player for nMs milliseconds, delivering what it posts as it goes.
    void PlayFor(int nMs)
    {
        // One step per millisecond, each followed by delivering what the player posted, so measure
        // messages reach the view in order and close to their time; PlayFor(1500) is 1500 such
        // steps.
        for (int ms = 0; ms < nMs; ++ms) {
            mm::AdvanceVirtualClock(1);
            DeliverPosted();
        }
    }
    // The read position of track 0 tells a resumed track (same position) from a recompiled one
    // (position 0).
    unsigned TrackPos() const { return doc.Transport().Player().TrackAt(0)->m_nPos; }
    // Uses back(), so at least one box must have been shown.
    const MessageBoxRequest& LastBox() const { return uitest::ShownMessageBoxes().back(); }

    MeasureBarFrame frame;
    CMirvantaView* pView = nullptr;
};

TEST_F(PlayCommandsTest, PlayOnAnEmptySongOnlyTellsSo)
{
    // The answer is queued before the command, because the box is shown and answered inside
    // OnPlay.
    uitest::QueueMessageBoxAnswer(IDOK);
    pView->OnPlay();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(LastBox().nType & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(doc.Transport().IsPlaying(), 0);
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
}

TEST_F(PlayCommandsTest, PlayShowsTheGuitarAndTheMeasureBarFollowsTheMusic)
{
    LoadSong(kTwoMeasures);
    pView->OnPlay();
    EXPECT_EQ(doc.Transport().IsPlaying(), 1);
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
    // A 3/4 measure lasts 1.5 s at 120 a minute, so after 100 ms the bar shows measure 1; after
    // 1600 ms in all, measure 2 has begun at 1500 ms.
    PlayFor(100);
    EXPECT_EQ(frame.scroll.pos, 1);
    PlayFor(1500);
    EXPECT_EQ(frame.scroll.pos, 2);
    EXPECT_EQ(doc.CurrentMeasure()->nNumber, 2);
    CString label;
    label.Format(txtMeasureLabel, 2);
    EXPECT_EQ(frame.label.text, label);
    // The guitar display is on screen: the view grabbed now shows the fingerboard.
    const QImage g = uitest::GrabView(pView);
    // Thirty pixels below the guitar's top edge lies fingerboard, which only the playing picture
    // draws.
    EXPECT_EQ(g.pixel(200, g_nGuitarTop + 30), Rgb(kFingerboard));
}

TEST_F(PlayCommandsTest, DuringPlaybackSongLoadingCommandsAreGreyAndThePlayCommandsAreNot)
{
    LoadSong(kTwoMeasures);
    const struct {
        UINT id;
        bool enabledWhilePlaying;
    } cases[] = {{ID_FILE_NEW, false}, {ID_FILE_OPEN, false}, {ID_FILE_SAVE, false}, {ID_FILE_SAVE_AS, false},
                 {ID_SAMPLE_SONG, false}, {ID_PLAY, true}, {ID_PAUSE, true}, {ID_STOP, true}};
    // Each command is checked stopped and then playing: enabled is expected whenever not playing,
    // and while playing only for play, pause and stop.
    for (bool playing : {false, true}) {
        if (playing) pView->OnPlay();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            CCmdUI state(c.id);
            state.DoUpdate(&frame);
            EXPECT_EQ(state.m_bEnabled != FALSE, !playing || c.enabledWhilePlaying);
        }
    }
}

TEST_F(PlayCommandsTest, PauseKeepsThePictureStopReturnsToTheScoreAndPlayContinues)
{
    LoadSong(kTwoMeasures);
    pView->OnPlay();
    // 1700 ms is 200 ms into the second measure, so the track position is past 0 and the current
    // measure is 2.
    PlayFor(1700);
    const QImage playing = uitest::GrabView(pView);
    pView->OnPause();
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
    // Pause only stops the player: the transport still counts as playing and the picture is left
    // untouched.
    EXPECT_EQ(doc.Transport().IsPlaying(), 1);
    EXPECT_TRUE(uitest::GrabView(pView) == playing);
    const unsigned paused = TrackPos();
    ASSERT_GT(paused, 0u);

    pView->OnStop();
    EXPECT_EQ(doc.Transport().IsPlaying(), 0);
    EXPECT_EQ(doc.CurrentMeasure()->nNumber, 2);  // the score shows the measure reached
    EXPECT_EQ(frame.scroll.pos, 2);
    const QImage score = uitest::GrabView(pView);
    // Back on the score, its top is laid out at half the view's height less 132.
    EXPECT_EQ(g_nScoreTop, score.height() / 2 - 132);
    EXPECT_EQ(score.pixel(g_nScoreLeft, StaffLineY(2) + 10), Rgb(kGridQuarter));

    pView->OnPlay();  // nothing changed: no recompilation, the track goes on from where it was
    EXPECT_EQ(TrackPos(), paused);
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
}

TEST_F(PlayCommandsTest, AnEditAfterPauseRecompilesAndStartsFromTheBeginning)
{
    LoadSong(kTwoMeasures);
    pView->OnPlay();
    PlayFor(1700);
    pView->OnPause();
    ASSERT_GT(TrackPos(), 0u);
    // The duration change plus the stale flag stand for an edit; the next OnPlay must then
    // recompile, which clears the flag and restarts the track at 0.
    doc.m_pFirstMeasure->pFirstNote->nDuration = 36;  // as an edit leaves it
    doc.Transport().SetFingeringStale(true);
    pView->OnPlay();
    EXPECT_EQ(TrackPos(), 0u);
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 0);
}

TEST_F(PlayCommandsTest, DecliningAnIncompleteFingeringOpensTheListAndAsksAgainNextTime)
{
    // Pitch 30 lies below the lowest string: the engine cannot finger it.
    LoadSong("measure 4/4\nnote 30 start=0 dur=72 y=300\n");
    // Declining leaves the fingering stale, so the second OnPlay asks again: two boxes in all and
    // never a start.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uitest::QueueMessageBoxAnswer(IDNO);
        pView->OnPlay();
        EXPECT_EQ(LastBox().nType, static_cast<UINT>(MB_ICONINFORMATION | MB_YESNO));
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
        EXPECT_EQ(doc.Transport().IsPlaying(), 0);
        EXPECT_FALSE(doc.Transport().Player().IsRunning());
    }
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 2u);
}

TEST_F(PlayCommandsTest, SampleSongLoadsOnOkAndCancelLeavesTheSongAlone)
{
    LoadSong(kTwoMeasures);
    // Cleared so that the sample song's question is the only box; with cancel the two measures
    // stay.
    doc.SetModifiedFlag(FALSE);
    uitest::QueueMessageBoxAnswer(IDCANCEL);
    pView->OnSampleSong();
    EXPECT_EQ(doc.CountMeasures(), 2);

    // A separate document loaded from the same resource gives the counts the loaded sample must
    // match.
    CMirvantaDoc sample;
    HRSRC res = FindResource(AfxGetResourceHandle(), IDR_SAMPLE_SONG, "SONG");
    ASSERT_TRUE(sample.LoadSongBytes(LockResource(LoadResource(AfxGetResourceHandle(), res)),
                                     SizeofResource(AfxGetResourceHandle(), res)));
    uitest::QueueMessageBoxAnswer(IDOK);
    pView->OnSampleSong();
    EXPECT_EQ(doc.CountMeasures(), sample.CountMeasures());
    EXPECT_EQ(doc.CountAllNotes(), sample.CountAllNotes());
    EXPECT_GT(doc.CountAllNotes(), 100);
    // A loaded sample starts at its first measure, takes the sample title, has no path and counts
    // as unmodified.
    EXPECT_EQ(doc.CurrentMeasure(), doc.m_pFirstMeasure);
    EXPECT_STREQ(doc.GetTitle(), txtSampleTitle);
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewTest, ViewCreationOpensTheMidiOutputOrWarnsAndClosesTheProgram)
{
    const struct {
        const char* output;
        bool opens;
    } cases[] = {{"null", true}, {"record:", false}};  // a record output needs a file name
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        uitest::Reset();
        mm::SetOutputSpec(c.output);
        // Only the failing output shows a warning, which needs a queued answer.
        if (!c.opens) uitest::QueueMessageBoxAnswer(IDOK);
        CMirvantaDoc song;
        MeasureBarFrame frame;
        CCreateContext context{[] { return std::make_unique<CMirvantaView>(); }, &song};
        ASSERT_TRUE(frame.LoadFrame(0, nullptr, &context));  // creation succeeds either way
        // When the output opens, the player posts to the frame's active view; when it fails, it
        // has no window and the frame is sent SC_CLOSE.
        EXPECT_EQ(song.Transport().Player().IsOutputOpen(), c.opens);
        EXPECT_EQ(song.Transport().Player().Window(), c.opens ? frame.GetActiveView() : nullptr);
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), c.opens ? 0u : 1u);
        if (!c.opens) {
            EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, MB_ICONWARNING);
        }
        EXPECT_EQ(frame.sysCommands, c.opens ? std::vector<UINT>{} : std::vector<UINT>{SC_CLOSE});
    }
}

TEST_F(PlayCommandsTest, EndOfASongInAPlaylistOpensAndPlaysTheNextAndWrapsAround)
{
    const std::string dir = ::testing::TempDir();
    const CString songs[2] = {CString((dir + "/first.mvn").c_str()), CString((dir + "/second.mvn").c_str())};
    // Two one-note songs with pitches 60 and 61 are saved, so the loaded pitch tells which file
    // was opened.
    for (int i = 0; i < 2; ++i) {
        CMirvantaDoc song;
        std::istringstream in("measure 3/4\nnote " + std::to_string(60 + i) + " start=0 dur=72 y=130\n");
        ASSERT_TRUE(LoadSongText(in, song));
        ASSERT_TRUE(song.OnSaveDocument(songs[i]));
    }
    CWinAppBase app;
    app.SetDocument(&doc);
    g_arrPlaylist = {songs[0], songs[1]};
    // The order lists the second song first; the three finishes below play order[0], order[1],
    // then order[0] again after wrapping, leaving the position at 1.
    g_pPlayOrder = {1, 0};
    g_nPlayPos = 0;
    doc.Transport().SetPlaylistMode(1 != 0);
    // The order says second, first, and then it starts again.
    for (int expected : {1, 0, 1}) {
        SCOPED_TRACE(expected);
        // The player is stopped before WM_PLAY_FINISHED, as at the real end of a song; the view
        // must then load the next file and start playing it.
        doc.Transport().Player().Stop();  // as at the end of a song
        pView->SendMessage(WM_PLAY_FINISHED, 0, 0);
        EXPECT_EQ(doc.GetPathName(), songs[expected]);
        EXPECT_EQ(doc.m_pFirstMeasure->pFirstNote->nPitch, 60 + expected);
        EXPECT_EQ(doc.Transport().IsPlaying(), 1);
        EXPECT_TRUE(doc.Transport().Player().IsRunning());
    }
    EXPECT_EQ(g_nPlayPos, 1);
    pView->OnStop();
    // Stopping also ends playlist mode.
    EXPECT_EQ(doc.Transport().IsPlaylistMode(), 0);
    // The playlist globals outlive the test, so they are emptied for the tests that follow.
    g_arrPlaylist.clear();
    g_pPlayOrder.clear();
}
