// Placement from the notes around: shifted shapes, stopped neighbours, neighbour onsets, recalled chords.
#include <string>

#include "fingering/NeighbourRules.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

// The first two-note chord at onset 0 is placed by hand. The same chord moved by nShift semitones
// follows at 72, and ShiftedShape is called on its first note. When it applies, both notes of the
// second chord are placed.
TEST(ShiftedShape, MovesTheShapeAlongTheNeckUnlessAFingerWouldNotFit)
{
    struct Case {
        const char* pszWhy;
        Played low, high;  // the previous chord, as placed
        int nShift;        // semitones to the chord under test
        bool bApplies;
    };
    // Failures come from the edges. Fret 4 minus 5 is below the nut, and fret 19 plus 1 is fret
    // 20. An open string does not move. A fretted note reaching fret 0 may ring open only if it
    // had no finger.
    const Case cases[] = {
        {"a semitone up: same strings and fingers", {2, 4, 1}, {1, 5, 2}, 1, true},
        {"two frets down", {2, 7, 1}, {1, 8, 2}, -2, true},
        {"below the nut", {2, 4, 1}, {1, 5, 2}, -5, false},
        {"beyond the nineteenth fret", {2, 18, 1}, {1, 19, 2}, 1, false},
        {"an open string does not move with the hand", {2, 0, 0}, {1, 5, 2}, 2, false},
        {"unfingered notes shifted onto the nut ring open", {1, 5, -1}, {0, 5, -1}, -5, true},
        {"a finger cannot land on fret 0", {1, 5, 1}, {0, 5, 1}, -5, false},
    };
    // Open pitches by string index, first string first, used to turn each Played into the pitch
    // the song needs.
    constexpr int kTuning[] = {64, 59, 55, 50, 45, 40};
    for (const Case& c : cases) {
        // Pitch is open pitch plus fret. In the first case, string 2 (55) at fret 4 is 59 and
        // string 1 (59) at fret 5 is 64, so the shifted chord is 60 and 65.
        const int nLow = kTuning[c.low.nString] + c.low.nFret, nHigh = kTuning[c.high.nString] + c.high.nFret;
        const int nPitches[] = {nLow, nHigh, nLow + c.nShift, nHigh + c.nShift};
        std::string text = "measure 4/4\n";
        for (int i = 0; i < 4; ++i)
            text += "note " + std::to_string(nPitches[i]) + (i < 2 ? " start=0" : " start=72") + " dur=72\n";
        EngineTestSong song(text);
        SetPlayed(song.N(1, 0), c.low.nString, c.low.nFret, c.low.nFinger);
        SetPlayed(song.N(1, 1), c.high.nString, c.high.nFret, c.high.nFinger);
        EXPECT_EQ(ShiftedShape(song.N(1, 2)).bPlaced, c.bApplies) << c.pszWhy;
        // The expected placement keeps the string, moves the fret by the shift and sets finger 0
        // when the fret lands on 0. When the rule does not apply, both notes must stay wholly
        // unplaced.
        auto shifted = [&](const Played& p) {
            const int nFret = p.nFret + c.nShift;
            return c.bApplies ? Played{p.nString, nFret, nFret == 0 ? 0 : p.nFinger} : kUnplaced;
        };
        EXPECT_EQ(PlayedOf(song.N(1, 2)), shifted(c.low)) << c.pszWhy;
        EXPECT_EQ(PlayedOf(song.N(1, 3)), shifted(c.high)) << c.pszWhy;
    }
}

// Each case picks the rule and which neighbours count. Simultaneous means notes sounding at the
// note's onset, while During also takes notes starting while it sounds. In the first case, finger
// 3 two fingers above finger 1 at fret 5 lands on fret 7: string 3 (50) plus 7 gives 57. In the
// third, finger 3 at 7 leaves finger 2 at fret 6, which is string 4 (45) plus 6 for 51. When the
// rule fails, the song's fixed finger 3 is all that remains.
TEST(BesideStoppedNotes, PlaceWhereTheHandAlreadyIs)
{
    using Rule = bool (*)(Note*, Tuning, Neighbourhood);
    struct Case {
        const char* pszWhy;
        const char* pszSong;  // the note under test first, the stopped note second
        Played stopped;
        Rule rule;
        Neighbourhood where;
        bool bApplies;
        Played expected;
    };
    const Case cases[] = {
        {"a third finger beside a first finger at fret 5 goes to fret 7 on another string",
         "note 57 start=0 dur=72 finger=3\nnote 60 start=0 dur=72", {2, 5, 1}, FingeredNoteBesideStopped,
         Neighbourhood::Simultaneous, true, {3, 7, 3}},
        {"an open pitch whose string is free rings open before any fret is weighed",
         "note 59 start=0 dur=72\nnote 60 start=0 dur=72", {2, 5, 1}, UnfingeredNoteBesideStopped,
         Neighbourhood::Simultaneous, true, {1, 0, 0}},
        {"otherwise a free finger at or below the hand: 1 and 2 reach fret 6, 2 lies exactly in it",
         "note 51 start=0 dur=72\nnote 62 start=0 dur=72", {2, 7, 3}, UnfingeredNoteBesideStopped,
         Neighbourhood::Simultaneous, true, {4, 6, 2}},
        {"a note starting while the note sounds does not sound with it at its onset",
         "note 57 start=0 dur=144 finger=3\nnote 60 start=72 dur=72", {2, 5, 1}, FingeredNoteBesideStopped,
         Neighbourhood::Simultaneous, false, {-1, -1, 3}},
        {"but it guides the variant that looks at notes starting during the note",
         "note 57 start=0 dur=144 finger=3\nnote 60 start=72 dur=72", {2, 5, 1}, FingeredNoteBesideStopped,
         Neighbourhood::During, true, {3, 7, 3}},
    };
    for (const Case& c : cases) {
        EngineTestSong song(std::string("measure 4/4\n") + c.pszSong + "\n");
        SetPlayed(song.N(1, 1), c.stopped.nString, c.stopped.nFret, c.stopped.nFinger);
        EXPECT_EQ(c.rule(song.N(1, 0), song.T(), c.where), c.bApplies) << c.pszWhy;
        EXPECT_EQ(PlayedOf(song.N(1, 0)), c.expected) << c.pszWhy;
    }
}

TEST(AverageOfNeighbouringFrets, AimsAtTheTruncatedAverage)
{
    EngineTestSong song(R"(measure 4/4
note 59 start=0 dur=72
note 65 start=0 dur=72
note 67 start=0 dur=72
)");
    SetPlayed(song.N(1, 1), 1, 6, -1);
    SetPlayed(song.N(1, 2), 0, 3, 1);
    EXPECT_TRUE(AverageOfNeighbouringFrets(song.N(1, 0), song.T(), Neighbourhood::Simultaneous));
    EXPECT_EQ(PlayedOf(song.N(1, 0)), (Played{2, 4, -1}));  // (3 + 6) / 2 = 4
}

TEST(ChordRules, RecallAndRepeatEarlierChords)
{
    // C and E, a G between, then C and E twice.
    const char* const kSong = R"(measure 4/4
note 48 start=0 dur=72
note 52 start=0 dur=72
note 43 start=72 dur=72
note 48 start=144 dur=72
note 52 start=144 dur=72
note 48 start=216 dur=72
note 52 start=216 dur=72
)";
    using Rule = bool (*)(Note*);
    struct Case {
        const char* pszWhy;
        Rule rule;
        int iPlayed;  // the first of a C and E already played: fret 3 of the fifth string, fret 2 of the fourth
        int iNote;
        bool bApplies;
        Played expected;
    };
    // A captureless lambda adapts ChordShapeRecall's result, tested with Any, to the plain bool
    // function-pointer type Rule.
    const Rule recall = [](Note* n) { return ChordShapeRecall(n).Any(); };
    const Case cases[] = {
        {"an earlier chord holding every pitch gives its string and finger", recall, 0, 4, true, {3, 2, 2}},
        {"a repeated chord next door takes its place from the nearest earlier one", RepeatedChord, 3, 5, true,
         {4, 3, 3}},
        {"a repeated chord in the song's first measure finds nothing earlier", RepeatedChord, 3, 0, false, kUnplaced},
    };
    // Each case places a C and E pair at iPlayed and iPlayed + 1, then runs the rule on iNote
    // alone. In the first case the earlier chord gives E string 3, fret 2, finger 2. In the third,
    // nothing before note 0 is placed, so it stays wholly unplaced.
    for (const Case& c : cases) {
        EngineTestSong song(kSong);
        SetPlayed(song.N(1, c.iPlayed), 4, 3, 3);
        SetPlayed(song.N(1, c.iPlayed + 1), 3, 2, 2);
        EXPECT_EQ(c.rule(song.N(1, c.iNote)), c.bApplies) << c.pszWhy;
        EXPECT_EQ(PlayedOf(song.N(1, c.iNote)), c.expected) << c.pszWhy;
    }
}

// The note under test is the E with fixed finger 2. Onsets before it hold finger 1 at fret 5
// (onset 0) and finger 3 at fret 3 (onset 36). The onset after it repeats finger 1 at fret 5, and
// the last onset is left unplaced. Where the rule applies, E goes to string 1 (59) at fret 5.
TEST(NeighbourOnset, PutsAFingeredNoteWhereItsFingerFalls)
{
    struct Case {
        const char* pszWhy;
        OnsetStep step;
        bool bApplies;
    };
    const char* const kSong = R"(measure 4/4
note 60 start=0 dur=36
note 62 start=36 dur=36
note 64 start=72 dur=36 finger=2
note 60 start=108 dur=36
note 64 start=144 dur=36 finger=2
)";
    const Case cases[] = {
        {"the previous onset's third finger at fret 3 puts finger 2 on fret 2, and no E lies near it",
         OnsetStep::Previous, false},
        {"two back, a first finger at fret 5 puts finger 2 on fret 6, and fret 5 is near", OnsetStep::TwoBack, true},
        {"the next onset holds the same first finger at fret 5", OnsetStep::Next, true},
        {"two ahead nothing is stopped yet", OnsetStep::TwoAhead, false},
    };
    for (const Case& c : cases) {
        EngineTestSong song(kSong);
        SetPlayed(song.N(1, 0), 2, 5, 1);
        SetPlayed(song.N(1, 1), 1, 3, 3);
        SetPlayed(song.N(1, 3), 2, 5, 1);
        EXPECT_EQ(NeighbourOnset(song.N(1, 2), song.T(), c.step), c.bApplies) << c.pszWhy;
        // A rule that does not apply must leave only the song's fixed finger.
        EXPECT_EQ(PlayedOf(song.N(1, 2)), (c.bApplies ? Played{1, 5, 2} : Played{-1, -1, 2})) << c.pszWhy;
    }
}
