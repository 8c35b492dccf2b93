// The player on the virtual clock: timing, tempo, half speed, ranges, seeking, the end of a song.
#include <thread>

#include "platform/mm/MMSystem.h"
#include "song/Song.h"
#include "tests/playback/PlayerFixture.h"

namespace {

// Note-on key 60, then 480 ticks later its note-off, then the end of the track.
#define QUARTER_NOTE 0x00, 0x90, 0x3C, 0x7F, 0x83, 0x60, 0x80, 0x3C, 0x7F, 0x00, 0xFF, 0x2F, 0x00

struct TimingCase {
    const char* name;
    std::initializer_list<int> prefix;  // events before the quarter note
    double dExpectedMs;
};

TEST_F(PlayerTest, QuarterNoteLastsWhatTempoAndSpeedSay)
{
    const TimingCase cases[] = {
        {"tempo 120", {}, 500},
        {"half speed cue", {0x00, 0xFF, 0x07, 0x01, 0xA1}, 1000},
        {"half speed then back", {0x00, 0xFF, 0x07, 0x01, 0xA1, 0x00, 0xFF, 0x07, 0x01, 0xA0}, 500},
        {"tempo event 500000 us", {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, 500},
        {"tempo event 600000 us", {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}, 600},
        // 60000 / 70 truncates to 857 ms a quarter: slightly fast, the same every time.
        {"tempo event 70 bpm", {0x00, 0xFF, 0x51, 0x03, 0x0D, 0x14, 0x36}, 857},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        player.FreeTracks();
        player.SetTempo(120);
        player.ResetSpeed();
        std::vector<int> bytes(c.prefix);
        for (int b : {QUARTER_NOTE}) bytes.push_back(b);
        CMidiTrack* t = player.AddTrack();
        t->m_events.assign(bytes.begin(), bytes.end());
        t->m_nLength = static_cast<unsigned>(bytes.size());
        t->BuildMeasureIndex();
        ASSERT_EQ(player.Start(), 0);
        RunUntilStopped(5000);
        EXPECT_FALSE(player.IsRunning());
        const auto notes = CaptureLog::Instance().TakeNotes();
        ASSERT_EQ(notes.size(), 2u);
        // Ticks arrive whole: the tick left over at the note-on and the conversion's remainder
        // may each bring the note-off up to one tick early.
        EXPECT_NEAR(notes[1].dTimeMs - notes[0].dTimeMs, c.dExpectedMs, 2 * c.dExpectedMs / 480 + 1.0);
    }
}

TEST_F(PlayerTest, TempoEventSetsQuarterNotesPerMinute)
{
    AddTrack({0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0, 0x00, 0xFF, 0x2F, 0x00});
    ASSERT_EQ(player.Start(), 0);
    RunUntilStopped(100);
    EXPECT_EQ(player.Tempo(), 100);
}

TEST_F(PlayerTest, StartOnEndedTracksReportsNothingToPlay)
{
    for (int playlist : {0, 1}) {
        SCOPED_TRACE(playlist);
        player.AnnounceEnd(playlist != 0);
        player.FreeTracks();
        CMidiTrack* t = AddTrack({0x00, 0x90, 0x3C, 0x7F});
        t->m_nPos = t->m_nLength;
        window.TakeAll();
        EXPECT_EQ(player.Start(), 2);
        EXPECT_FALSE(player.IsRunning());
        const auto posted = window.TakeAll();
        EXPECT_EQ(posted.size(), playlist ? 1u : 0u);
        if (playlist && !posted.empty()) {
            EXPECT_EQ(posted[0].message, WM_PLAY_FINISHED);
        }
    }
    player.FreeTracks();
    EXPECT_EQ(player.Start(), 2);  // no tracks at all
}

TEST_F(PlayerTest, StartWithoutATimerReportsIt)
{
    AddTrack({QUARTER_NOTE});
    player.SetPeriod(0);  // no timer has a zero period
    EXPECT_EQ(player.Start(), 3);
    EXPECT_FALSE(player.IsRunning());
}

TEST_F(PlayerTest, EndOfSongPostsFinishedOnlyInPlaylistMode)
{
    player.AnnounceEnd(true);
    AddTrack({QUARTER_NOTE});
    ASSERT_EQ(player.Start(), 0);
    EXPECT_EQ(player.Start(), 1);
    RunUntilStopped(2000);
    const auto posted = window.TakeAll();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().message, WM_PLAY_FINISHED);
    EXPECT_TRUE(player.AnyTrackAtEnd());
}

TEST_F(PlayerTest, RangeWrapsToItsFirstMeasureEndlessly)
{
    std::vector<int> bytes;
    for (int m = 1; m <= 5; ++m) {
        for (int b : {m == 1 ? 0x06 : 0x00, 0xFF, 0x06, 0x02, 0xDE, m}) bytes.push_back(b);
        if (m == 5) break;
        for (int b : {0x00, 0x90, 0x3C + m, 0x7F, 0x83, 0x60, 0x80, 0x3C + m, 0x7F}) bytes.push_back(b);
    }
    for (int b : {0x7F, 0xFF, 0x2F, 0x00}) bytes.push_back(b);
    CMidiTrack* t = player.AddTrack();
    t->m_events.assign(bytes.begin(), bytes.end());
    t->m_nLength = static_cast<unsigned>(bytes.size());
    t->BuildMeasureIndex();
    ASSERT_EQ(t->m_nMarkerCount, 5);

    ASSERT_EQ(player.SetRange(2, 3), 0);
    // Timer identifiers are handed out in order: a probe before and after shows how many timers
    // the player made in between.
    auto probeTimer = [] {
        const UINT id = timeSetEvent(1000, 1, [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}, 0, TIME_ONESHOT);
        timeKillEvent(id);
        return id;
    };
    const UINT nBefore = probeTimer();
    ASSERT_EQ(player.Start(), 0);
    RunUntilStopped(3100);  // three passes of two 500 ms measures
    EXPECT_TRUE(player.IsRunning());
    EXPECT_EQ(probeTimer(), nBefore + 2) << "the range wraps inside its one running timer";
    std::vector<WPARAM> measures;
    for (const auto& m : window.TakeAll())
        if (m.message == WM_PLAY_MEASURE) measures.push_back(m.wParam);
    EXPECT_EQ(measures, (std::vector<WPARAM>{2, 3, 2, 3, 2, 3, 2}));
    for (const auto& n : CaptureLog::Instance().TakeNotes()) EXPECT_TRUE(n.bytes[1] == 0x3E || n.bytes[1] == 0x3F);

    player.Stop();
    EXPECT_EQ(player.SetRange(4, 5), 1);  // no marker after the end marker
    EXPECT_EQ(player.SetRange(0, 2), 1);
    EXPECT_EQ(player.SetRange(3, 2), 1);
}

TEST_F(PlayerTest, SeekOutsideTheIndexStartsAtTheFirstMeasure)
{
    CMidiTrack* t = AddTrack({0x06, 0xFF, 0x06, 0x02, 0xDE, 0x01, 0x00, 0x90, 0x3C, 0x7F,
                              0x83, 0x60, 0xFF, 0x06, 0x02, 0xDE, 0x02, 0x00, 0x80, 0x3C, 0x7F,
                              0x01, 0xFF, 0x06, 0x02, 0xDE, 0x03, 0x7F, 0xFF, 0x2F, 0x00});
    ASSERT_EQ(t->m_measureOffsets, (std::vector<int>{0, 11, 21}));
    for (int n : {0, -3, 4, 99}) {
        SCOPED_TRACE(n);
        player.SeekToMeasure(2);
        EXPECT_EQ(t->m_nPos, 11u);
        player.SeekToMeasure(n);
        EXPECT_EQ(t->m_nPos, 0u);
    }
    CMidiTrack* bare = AddTrack({0x00, 0x90, 0x3C, 0x7F});
    EXPECT_EQ(bare->m_nMarkerCount, 0);
    EXPECT_EQ(bare->m_measureOffsets, (std::vector<int>{0, 0}));
    bare->m_nPos = 4;
    player.SeekToMeasure(2);
    EXPECT_EQ(bare->m_nPos, 0u);
}

TEST_F(PlayerTest, OctaveShiftMovesKeysButNeverPrograms)
{
    g_nOctaveShift = -1;
    // Program change, note-on under running status twice, then a key the shift pushes below 0.
    AddTrack({0x00, 0xC0, 0x18, 0x00, 0x90, 0x3C, 0x7F, 0x00, 0x40, 0x50, 0x00, 0x05, 0x7F, 0x00, 0xFF, 0x2F, 0x00});
    ASSERT_EQ(player.Start(), 0);
    RunUntilStopped(100);
    g_nOctaveShift = 0;
    std::vector<std::vector<unsigned char>> sent;
    for (auto& m : CaptureLog::Instance().Take())
        if (!m.bytes.empty()) sent.push_back(m.bytes);
    const std::vector<std::vector<unsigned char>> expected = {{0xC0, 0x18, 0x00}, {0x90, 48, 0x7F}, {0x90, 52, 0x50}};
    EXPECT_EQ(sent, expected);
}

TEST_F(PlayerTest, SystemExclusiveGoesToTheDeviceOrTheDisplay)
{
    std::vector<int> bytes = {0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7,  // general MIDI on: to the device
                              0x00, 0xF0, 64, 0xFE};                // a hand picture: copied and announced
    for (int i = 0; i < handblock::kBytes; ++i) bytes.push_back(i);
    for (int b : {0x00, 0xF0, 0x03, 0xFE, 0x01, 0x02}) bytes.push_back(b);  // too short for a picture
    for (int b : {0x00, 0xFF, 0x2F, 0x00}) bytes.push_back(b);
    CMidiTrack* t = player.AddTrack();
    t->m_events.assign(bytes.begin(), bytes.end());
    t->m_nLength = static_cast<unsigned>(bytes.size());
    t->BuildMeasureIndex();
    ASSERT_EQ(player.Start(), 0);
    RunUntilStopped(100);
    std::vector<std::vector<unsigned char>> longs;
    for (auto& m : CaptureLog::Instance().Take())
        if (!m.bytes.empty() && m.bytes[0] == 0xF0) longs.push_back(m.bytes);
    EXPECT_EQ(longs, (std::vector<std::vector<unsigned char>>{{0xF0, 0x7E, 0x09, 0xF7}}));
    const auto posted = window.TakeAll();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_PLAY_FINGERING);
    std::uint8_t picture[handblock::kBytes];
    ASSERT_TRUE(player.CopyHandDisplay(posted[0].wParam, posted[0].lParam, picture));
    for (int i = 0; i < handblock::kBytes; ++i) EXPECT_EQ(picture[i], i);
    // The announcement does not outlive the tracks it came from, and a forged one is refused.
    EXPECT_FALSE(player.CopyHandDisplay(posted[0].wParam + 1, posted[0].lParam, picture));
    EXPECT_FALSE(player.CopyHandDisplay(posted[0].wParam, 10, picture));
    player.FreeTracks();
    EXPECT_FALSE(player.CopyHandDisplay(posted[0].wParam, posted[0].lParam, picture));
}

TEST_F(PlayerTest, PauseKeepsThePositionAndRewindReturnsToTheStart)
{
    AddTrack({QUARTER_NOTE});
    ASSERT_EQ(player.Start(), 0);
    mm::AdvanceVirtualClock(100);
    player.Stop();
    EXPECT_EQ(CaptureLog::Instance().TakeNotes().size(), 1u);
    mm::AdvanceVirtualClock(1000);  // stopped: nothing plays
    EXPECT_TRUE(CaptureLog::Instance().TakeNotes().empty());
    ASSERT_EQ(player.Start(), 0);
    RunUntilStopped(1000);
    EXPECT_EQ(CaptureLog::Instance().TakeNotes().size(), 1u);  // only the note-off was left
    player.RewindAll();
    EXPECT_EQ(player.TrackAt(0)->m_nPos, 0u);
    EXPECT_EQ(player.SongTicks(), 0);
}

TEST_F(PlayerTest, ASongRecompiledAfterAPauseInAHalfSpeedPassageStartsAtNormalSpeed)
{
    AddTrack({0x00, 0xFF, 0x07, 0x01, 0xA1, QUARTER_NOTE});
    ASSERT_EQ(player.Start(), 0);
    mm::AdvanceVirtualClock(100);
    player.Stop();  // paused inside the slow passage
    ASSERT_EQ(player.TickRate(), 240);
    CaptureLog::Instance().TakeNotes();
    player.FreeTracks();  // what a recompilation does first
    AddTrack({QUARTER_NOTE});
    ASSERT_EQ(player.Start(), 0);
    RunUntilStopped(5000);
    const auto notes = CaptureLog::Instance().TakeNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(notes[1].dTimeMs - notes[0].dTimeMs, 500, 4);
}

TEST_F(PlayerTest, DamagedLengthsEndTheTrackInsteadOfLoopingOrReadingPastIt)
{
    // Five-byte lengths that would wrap a 32-bit position back to the start or far past the end.
    const std::initializer_list<int> tracks[] = {
        {0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x78},
        {0x00, 0xFF, 0x51, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F},
        {0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x01},
    };
    for (const auto& bytes : tracks) {
        SCOPED_TRACE(static_cast<int>(*(bytes.begin() + 2)));
        player.FreeTracks();
        AddTrack(bytes);
        ASSERT_EQ(player.Start(), 0);
        RunUntilStopped(100);
        EXPECT_FALSE(player.IsRunning());
        player.Stop();
    }
}

// The real timer thread: a one-measure range wraps from inside its own tick several times and
// the user-interface thread stops it while it runs.
TEST(PlayerRealTime, RangeWrapFromInsideTheTickAndStopFromOutside)
{
    UseCaptureOutput();
    CMessageQueueWnd window;
    CSongPlayer player;
    ASSERT_EQ(player.OpenOutput(&window), 0);
    // Measures of 48 MIDI ticks: 50 ms at tempo 120.
    CMidiTrack* t = player.AddTrack();
    t->m_events = {0x06, 0xFF, 0x06, 0x02, 0xDE, 0x01, 0x00, 0x90, 0x3C, 0x7F,
                   0x30, 0xFF, 0x06, 0x02, 0xDE, 0x02, 0x00, 0x80, 0x3C, 0x7F, 0x7F, 0xFF, 0x2F, 0x00};
    t->m_nLength = static_cast<unsigned>(t->m_events.size());
    t->BuildMeasureIndex();
    ASSERT_EQ(player.SetRange(1, 1), 0);
    ASSERT_EQ(player.Start(), 0);
    int nMeasureOne = 0;
    QueuedMessage m;
    while (nMeasureOne < 4 && window.Wait(m, 2000))
        if (m.message == WM_PLAY_MEASURE && m.wParam == 1) ++nMeasureOne;
    EXPECT_EQ(nMeasureOne, 4);
    player.Stop();
    EXPECT_FALSE(player.IsRunning());
}

}  // namespace
