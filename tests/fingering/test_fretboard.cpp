// Candidate positions, collectors, link states and the hand-shape test.
#include <vector>

#include "fingering/Fretboard.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

namespace {

const int kStandard[6] = {64, 59, 55, 50, 45, 40};

std::vector<std::vector<int>> Positions(int nPitch, int nFinger, const Note* pExclude = nullptr,
                                        const int* t = kStandard)
{
    NoteCandidates c{};
    c.nPitch = nPitch;
    c.nRequestedFinger = nFinger;
    EnumeratePositions(c, t, pExclude);
    std::vector<std::vector<int>> out;
    for (int i = 0; i < c.count; ++i) out.push_back({c.positions[i].nFinger, c.positions[i].nFret, c.positions[i].nString});
    return out;
}

}  // namespace

TEST(EnumeratePositions, OffersEveryStringInOrderWithinNineteenFrets)
{
    using P = std::vector<std::vector<int>>;
    struct Case {
        int nPitch, nFinger;
        P expected;
    };
    const Case cases[] = {
        {64, -1, P{{0, 0, 0}, {-1, 5, 1}, {-1, 9, 2}, {-1, 14, 3}, {-1, 19, 4}}},
        {59, 0, P{{0, 0, 1}}},  // open requested: only the open string
        {64, 2, P{{2, 5, 1}, {2, 9, 2}, {2, 14, 3}, {2, 19, 4}}},  // a finger never stops fret 0
        {39, -1, P{}},  // below the lowest string
        {84, -1, P{}},  // fret 20 on the first string
    };
    for (const Case& c : cases) EXPECT_EQ(Positions(c.nPitch, c.nFinger), c.expected) << c.nPitch;
}

TEST(EnumeratePositions, KeepsStringsTheNeighboursNeed)
{
    EngineTestSong song(R"(measure 4/4
note 64 start=0 dur=72
note 67 start=0 dur=72
note 71 start=0 dur=72 string=2
)");
    // 67 is higher and still without a string, so the first string is kept free for it;
    // 71 is fixed on the second string.
    EXPECT_EQ(Positions(64, -1, song.N(1, 0)), (std::vector<std::vector<int>>{{-1, 9, 2}, {-1, 14, 3}, {-1, 19, 4}}));
    // The highest note is not held back by lower ones.
    EXPECT_EQ(Positions(71, -1, song.N(1, 2)).front(), (std::vector<int>{-1, 7, 0}));
}

TEST(Collectors, GatherChordsHeldNotesAndOverflow)
{
    EngineTestSong song(R"(measure 4/4
note 40 start=0 dur=288
note 52 start=0 dur=36
note 59 start=72 dur=72
note 64 start=72 dur=72
note 67 start=108 dur=36
note 55 start=216 dur=72
)");
    ChordSet set;
    // The held bass joins the notes that start at 72; the short note at 0 does not.
    EXPECT_EQ(CollectSimultaneous(song.N(1, 2), kAny, true, set), 3);
    EXPECT_EQ(set.items[0].nPitch, 59);
    EXPECT_EQ(set.items[1].nPitch, 64);
    EXPECT_EQ(set.items[2].nPitch, 40);
    EXPECT_EQ(CollectChord(song.N(1, 2), kAny, true, set), 2);
    SpanSet span;
    // Until the next onset only: 59 itself, 64 beside it, and 67 at 108.
    EXPECT_EQ(CollectDuring(song.N(1, 2), kAny, true, true, span), 3);
    EXPECT_EQ(CollectDuring(song.N(1, 0), kAny, false, true, span), 3);  // not 67: it starts after the next onset
    EXPECT_EQ(CollectDuring(song.N(1, 0), kAny, false, false, span), 5);
    EXPECT_EQ(CollectHeldOver(song.N(1, 4), kAny, span), 3);  // 40, 59, 64 sound at 108
    EXPECT_EQ(CollectAdjacentOnset(song.M(1), 72, false, kAny, set), 2);
    EXPECT_EQ(CollectAdjacentOnset(song.M(1), 0, false, kAny, set), -1);
    EXPECT_EQ(CollectAdjacentOnset(song.M(1), 50, true, kAny, set), -1);

    EngineTestSong seven(R"(measure 4/4
note 40 start=0 dur=72
note 45 start=0 dur=72
note 50 start=0 dur=72
note 55 start=0 dur=72
note 59 start=0 dur=72
note 64 start=0 dur=72
note 69 start=0 dur=72
)");
    EXPECT_LT(CollectSimultaneous(seven.N(1, 0), kAny, true, set), 0);
    EXPECT_EQ(set.count, 0);
    EXPECT_EQ(CollectSimultaneous(seven.N(1, 0), kAny, false, set), 6);
}

TEST(Collectors, FiltersAcceptTheirNotes)
{
    EngineTestSong song(R"(measure 4/4
note 40 start=0 dur=72
note 45 start=0 dur=72 string=5 finger=0
note 50 start=0 dur=72 string=2 finger=3
note 55 start=0 dur=72 finger=2
)");
    SetPlayed(song.N(1, 0), 5, 0, 0);
    struct Case {
        NoteFilter filter;
        int nCount;
    };
    const Case cases[] = {{kAny, 4},         {kUserFingerAndString, 2}, {kUserStringOrOpen, 2}, {kFingeredAndPlaced, 3},
                          {kPlaced, 3},      {kStopped, 1},             {kFingered, 4},          {kPlacedNotOpen, 1},
                          {kUnfingeredOffIndexOne, 0}, {kFingerAtLeastOne, 2}};
    ChordSet set;
    for (const Case& c : cases) EXPECT_EQ(CollectChord(song.N(1, 0), c.filter, true, set), c.nCount) << c.filter;
}

TEST(NextOnsetNote, CrossesMeasuresAndStopsAtTheEnds)
{
    EngineTestSong song(R"(measure 4/4
note 40 start=0 dur=72
note 52 start=0 dur=72
note 55 start=72 dur=72
measure 4/4
measure 4/4
note 59 start=0 dur=72
)");
    EXPECT_EQ(NextOnsetNote(song.N(1, 0), true), song.N(1, 2));
    EXPECT_EQ(NextOnsetNote(song.N(1, 2), false), song.N(1, 1));  // the last note of the onset before
    EXPECT_EQ(NextOnsetNote(song.N(1, 0), false), nullptr);
    EXPECT_EQ(NextOnsetNote(song.N(1, 2), true), nullptr);  // the next measure is empty
    EXPECT_EQ(NextOnsetNote(song.N(3, 0), true), nullptr);
    EXPECT_EQ(FindNoteByOrdinal(song.M(3), 1), song.N(1, 1));
    EXPECT_EQ(FindNoteByOrdinal(song.M(1), 3), song.N(3, 0));
    EXPECT_EQ(FindNoteByOrdinal(song.M(1), 4), nullptr);
}

TEST(LinkState, TellsGroupStartsContinuationsAndLeaps)
{
    EngineTestSong song(R"(measure 4/4
note 57 start=0 dur=72 slur=1
note 59 start=72 dur=72 slur=1
note 69 start=144 dur=72 slur=1
note 60 start=216 dur=36 slide=2
note 62 start=252 dur=36 slide=2
measure 4/4
note 64 start=0 dur=72 slur=-1
)");
    EXPECT_EQ(LinkState(song.N(1, 0), LinkKind::Slur), LinkStateValue::FirstOfGroup);
    EXPECT_EQ(LinkState(song.N(1, 1), LinkKind::Slur), LinkStateValue::Continuation);
    EXPECT_EQ(LinkState(song.N(1, 2), LinkKind::Slur), LinkStateValue::WideLeap);
    SetPlayed(song.N(1, 1), 1, 0, 0);  // an open string on either side is no leap for the hand
    EXPECT_EQ(LinkState(song.N(1, 2), LinkKind::Slur), LinkStateValue::Continuation);
    EXPECT_EQ(LinkState(song.N(1, 3), LinkKind::Slide), LinkStateValue::FirstOfGroup);
    EXPECT_EQ(LinkState(song.N(1, 4), LinkKind::Slide), LinkStateValue::SlideContinuation);
    EXPECT_EQ(LinkState(song.N(1, 3), LinkKind::Slur), LinkStateValue::None);
    EXPECT_EQ(LinkState(song.N(2, 0), LinkKind::Slur), LinkStateValue::Continuation);
    EXPECT_EQ(song.N(2, 0)->nSlurKey, song.N(1, 0)->nSlurKey);
    EXPECT_TRUE(IsUpperNoteOfCloseSlur(song.N(1, 1)));
    EXPECT_FALSE(IsUpperNoteOfCloseSlur(song.N(1, 0)));
}

TEST(CheckHandShape, RejectsWhatOneHandCannotHold)
{
    struct Case {
        std::vector<PositionCandidate> p;  // finger, fret, string
        bool bStrict;
        int nCode;
    };
    const Case cases[] = {
        {{{1, 5, 0}, {4, 6, 1}}, true, 0},    // first and fourth fingers a fret apart
        {{{1, 5, 0}, {2, 8, 1}}, true, 3},    // too wide for neighbouring fingers
        {{{0, 0, 0}, {1, 5, 1}}, true, 3},    // an open string counts as finger 0 at fret 0
        {{{2, 3, 1}, {2, 3, 2}}, false, 2},   // one finger cannot hold two strings at one fret
        {{{1, 1, 0}, {4, 7, 1}}, true, 3},    // reported before the span
        {{{3, 3, 4}, {2, 2, 3}, {1, 1, 1}}, true, 0},  // the C major shape
        {{{2, 3, 0}, {3, 5, 1}}, true, 6},    // second and third fingers two frets apart
        {{{1, 4, 1}, {2, 4, 2}}, true, 2},    // at one fret the higher finger takes the lower string
        {{{1, 4, 1}, {2, 4, 2}}, false, 0},
        {{{-1, 1, 0}, {-1, 7, 1}}, true, 5},  // unfingered notes: only the span counts
        {{{1, 3, 2}, {-1, 8, 2}}, true, 1},   // one string twice
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckHandShape(c.p.data(), static_cast<int>(c.p.size()), c.bStrict), c.nCode)
            << c.p[0].nFret << "/" << c.p[1].nFret;
}

TEST(FretSpan, CountsStoppedPlacedNotes)
{
    const PositionCandidate p[] = {{0, 0, 0}, {1, 3, 1}, {3, 5, 2}, {-1, 9, -1}};
    EXPECT_EQ(FretSpan(p, 4), 3);
    EXPECT_EQ(FretSpan(p, 2), 0);
    EXPECT_TRUE(HasStringClash(p, 3) == false);
}
