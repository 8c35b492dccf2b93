// The barre extent, the playback event list, and the small helpers the compiler shares with it.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/fingering/EngineTestSong.h"
#include "fingering/BarreExtent.h"
#include "playback/EventList.h"

namespace {

// kind, time, pitch, fret, finger
using Ev = std::tuple<int, int, int, int, int>;

std::vector<Ev> Events(CSong& doc)
{
    std::vector<Ev> out;
    PlayEvent* first = BuildEventList(&doc);
    for (const PlayEvent* e = first; e; e = e->pNext) {
        out.emplace_back(e->nKind, e->nTime, e->nPitch, e->nFret, e->nFinger);
        if (e->pNext) {
            EXPECT_EQ(e->pNext->pPrev, e);
        }
    }
    FreeEventList(first);
    return out;
}

constexpr int OFF = kEventOff, ON = kEventOn, SOFT = kEventSoftOn;

TEST(EventList, EqualTimesKeepTheOffBeforeTheNextOn)
{
    EngineTestSong s("measure 4/4\nnote 60 start=0 dur=72 y=0\nnote 64 start=72 dur=72 y=0\n");
    SetPlayed(s.N(1, 0), 1, 1, 1);
    SetPlayed(s.N(1, 1), 0, 0, 0);
    EXPECT_EQ(Events(s.doc), (std::vector<Ev>{{ON, 0, 60, 1, 1}, {OFF, 72, 60, 1, 1}, {ON, 72, 64, 0, 0}, {OFF, 144, 64, 0, 0}}));
    PlayEvent* first = BuildEventList(&s.doc);
    EXPECT_EQ(first->nMeasureMark, 1);
    EXPECT_EQ(first->pNext->pNext->nMeasureMark, 0);
    FreeEventList(first);
    EngineTestSong empty("measure 4/4\n");
    EXPECT_EQ(BuildEventList(&empty.doc), nullptr);
}

TEST(EventList, StaccatoEndsAThirdEarlyAndAtLeastOneTick)
{
    struct Case { int nDuration; int nExpectedOff; };
    for (const Case c : {Case{72, 48}, Case{2, 1}, Case{36, 24}}) {
        SCOPED_TRACE(c.nDuration);
        EngineTestSong s("measure 4/4\nnote 60 start=0 dur=" + std::to_string(c.nDuration) + " y=0 stacc=1\n");
        SetPlayed(s.N(1, 0), 1, 1, 1);
        EXPECT_EQ(std::get<1>(Events(s.doc)[1]), c.nExpectedOff);
    }
}

TEST(EventList, SlideStepsThroughTheSemitonesBeforeItsTarget)
{
    EngineTestSong s("measure 4/4\nnote 60 start=0 dur=72 y=0 slide=1\nnote 64 start=72 dur=72 y=0 slide=1\n");
    SetPlayed(s.N(1, 0), 2, 5, 1);
    SetPlayed(s.N(1, 1), 2, 9, 1);
    const std::vector<Ev> expected = {
        {ON, 0, 60, 5, 1},  {OFF, 66, 60, 5, 1},                       // the note ends early
        {SOFT, 66, 61, 6, 1}, {OFF, 68, 61, 6, 1}, {SOFT, 68, 62, 7, 1}, // steps of two ticks
        {OFF, 70, 62, 7, 1},  {SOFT, 70, 63, 8, 1}, {OFF, 72, 63, 8, 1},
        {SOFT, 72, 64, 9, 1}, {OFF, 144, 64, 9, 1}};                   // the target continues
    EXPECT_EQ(Events(s.doc), expected);
    PlayEvent* first = BuildEventList(&s.doc);
    EXPECT_EQ(first->pNext->pNext->nOrdinal, -100000 * s.N(1, 0)->nOrdinal);
    FreeEventList(first);
}

TEST(EventList, SlidesTooShortOrToTheSamePitchHaveNoSteps)
{
    // The last: wider than the MIDI keys, which only a damaged song holds (the text form takes any
    // pitch, and billions of steps would not fit in memory).
    for (const char* text : {"measure 4/4\nnote 60 start=0 dur=2 y=0 slide=1\nnote 64 start=2 dur=72 y=0 slide=1\n",
                             "measure 4/4\nnote 60 start=0 dur=72 y=0 slide=1\nnote 60 start=72 dur=72 y=0 slide=1\n",
                             "measure 2/1\nnote 0 start=0 dur=300 y=0 slide=1\nnote 200 start=300 dur=72 y=0 slide=1\n"}) {
        SCOPED_TRACE(text);
        EngineTestSong s(text);
        SetPlayed(s.N(1, 0), 2, 5, 1);
        SetPlayed(s.N(1, 1), 2, 9, 1);
        const auto events = Events(s.doc);
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(std::get<1>(events[1]), s.N(1, 0)->nDuration);
    }
}

TEST(EventList, NaturalHarmonicSoundsWhileTheDisplayLetsGoOfTheNode)
{
    // Fret 12 of the open G string, nothing else sounding: finger 4 by default.
    EngineTestSong s("measure 4/4\nnote 55 start=0 dur=72 y=0 harm=12 hpitch=67\n");
    SetPlayed(s.N(1, 0), 2, 0, 0);
    const std::vector<Ev> expected = {{SOFT, 0, 67, 12, 4}, {OFF, 8, 67, 12, 4}, {ON, 8, 67, 0, 0}, {OFF, 72, 67, 0, 0}};
    EXPECT_EQ(Events(s.doc), expected);
    PlayEvent* first = BuildEventList(&s.doc);
    std::vector<int> phases;
    for (const PlayEvent* e = first; e; e = e->pNext) phases.push_back(e->nHarmonicPhase);
    FreeEventList(first);
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 2, 1}));
}

TEST(EventList, HarmonicFingerAvoidsTheHandAndRepeatsAtOneNode)
{
    // A stopped note held by finger 4 at fret 12: the harmonic takes finger 3; the second harmonic
    // at the same onset and node repeats it; a finger given by the user (k*100) wins. (An open
    // string beside a stopped note is no hand shape at all, so the neighbour here is stopped.)
    EngineTestSong s("measure 4/4\nnote 55 start=0 dur=72 y=0 harm=12 hpitch=67\n"
                     "note 62 start=0 dur=72 y=0 harm=12 hpitch=74\nnote 76 start=0 dur=72 y=0\n"
                     "note 59 start=72 dur=72 y=0 harm=212 hpitch=71\n");
    SetPlayed(s.N(1, 0), 2, 0, 0);
    SetPlayed(s.N(1, 1), -1, -1, -1);
    SetPlayed(s.N(1, 2), 0, 12, 4);
    SetPlayed(s.N(1, 3), 1, 0, 0);
    std::vector<int> fingers;
    PlayEvent* first = BuildEventList(&s.doc);
    for (const PlayEvent* e = first; e; e = e->pNext)
        if (e->nHarmonicPhase == 1 && e->nKind != kEventOff) fingers.push_back(e->nFinger);
    FreeEventList(first);
    EXPECT_EQ(fingers, (std::vector<int>{3, 3, 1}));
}

TEST(EventList, CapoRaisesPitchesFretsAndPositions)
{
    EngineTestSong s("capo 2\nmeasure 4/4\nnote 60 start=0 dur=72 y=0 pos=1\n");
    SetPlayed(s.N(1, 0), 1, 1, 1);
    PlayEvent* first = BuildEventList(&s.doc);
    EXPECT_EQ(first->nPitch, 62);
    EXPECT_EQ(first->nFret, 3);
    EXPECT_EQ(first->nPosition, 3);
    FreeEventList(first);
}

TEST(EventList, AHandPositionOffTheFingerboardLaysNoBarre)
{
    const std::pair<int, int> cases[] = {{5, 3}, {19, 3}, {0, -1}, {20, -1}, {2147483647, -1}};
    for (auto [nPosition, nExpected] : cases) {
        EngineTestSong s("measure 4/4\nnote 60 start=0 dur=72 y=0 barre=3 pos=" + std::to_string(nPosition) + "\n");
        SetPlayed(s.N(1, 0), 2, 1, 2);
        PlayEvent* first = BuildEventList(&s.doc);
        EXPECT_EQ(first->nBarreExtent, nExpected) << "position " << nPosition;
        FreeEventList(first);
    }
}

struct BarreCase {
    const char* name;
    std::vector<std::tuple<int, int, int, int>> notes;  // start, position, string, fret (quarter notes)
    std::vector<int> expected;
};

TEST(BarreExtent, RunsUnderOnePositionShareTheirExtent)
{
    const BarreCase cases[] = {
        {"strings 0..3 at the position fret", {{0, 5, 0, 5}, {72, 5, 1, 5}, {144, 5, 2, 5}, {216, 5, 3, 5}}, {3, 3, 3, 3}},
        {"no position", {{0, -1, 0, 5}, {72, -1, 1, 5}}, {-1, -1}},
        {"only notes below the fret: one string less", {{0, 5, 3, 3}}, {2}},
        {"open string at index 0 below the fret: no barre", {{0, 5, 0, 0}}, {-1}},
        {"a change of position starts a new run", {{0, 5, 2, 5}, {72, 7, 0, 7}}, {2, 0}},
        {"a note below the fret inside the barre splits the run", {{0, 5, 3, 5}, {0, 5, 2, 3}, {72, 5, 3, 5}}, {3, 1, 3}},
    };
    for (const BarreCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "measure 4/4\n";
        int pitch = 60;  // rising, so the prepared order is the listed one
        for (auto [start, pos, str, fret] : c.notes)
            text += "note " + std::to_string(pitch++) + " start=" + std::to_string(start) +
                    " dur=72 y=0 pos=" + std::to_string(pos) + "\n";
        EngineTestSong s(text);
        int i = 0;
        for (Note* n = s.M(1)->pFirstNote; n; n = n->pNext, ++i) {
            n->nString = std::get<2>(c.notes[i]);
            n->nFret = std::get<3>(c.notes[i]);
        }
        ComputeBarreExtent(&s.doc);
        std::vector<int> got;
        for (Note* n = s.M(1)->pFirstNote; n; n = n->pNext) got.push_back(n->nBarreExtent);
        got.resize(c.expected.size(), -9);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(MeasureStartTick, SumsTheMeasuresBeforeIt)
{
    struct Case {
        const char* song;
        int n;
        int ticks;
    };
    const char* kMixed = "measure 3/4\nmeasure 4/4\nmeasure 6/8\n";
    // The text form takes any number of beats: the sum stops at the largest tick there is.
    const char* kHuge = "measure 8000000/1\nmeasure 8000000/1\nmeasure 4/4\n";
    const Case cases[] = {{kMixed, 1, 0},   {kMixed, 2, 216},  {kMixed, 3, 504},       {kMixed, 4, 720},
                          {kMixed, 99, 720}, {kMixed, 0, 0},   {kHuge, 2, 2147483647}, {kHuge, 3, 2147483647}};
    for (const Case& c : cases) {
        EngineTestSong s(c.song, false);
        EXPECT_EQ(MeasureStartTick(&s.doc, c.n), c.ticks) << c.song << "measure " << c.n;
    }
}

}  // namespace
