// The searches that place a run or a chord at once.
#include <string>
#include <vector>

#include "fingering/Combinations.h"
#include "fingering/GroupSearches.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

TEST(MelodicRun, PlacesFingeredNotesAsOnePlayableShape)
{
    EngineTestSong song(R"(measure 4/4
note 46 start=0 dur=36 finger=1
note 52 start=36 dur=36 finger=2
note 58 start=72 dur=36 finger=3
note 64 start=108 dur=36 finger=4
)");
    ASSERT_TRUE(MelodicRun(song.N(1, 0), song.T()));
    PositionCandidate placed[4];
    for (int i = 0; i < 4; ++i) {
        const Note* n = song.N(1, i);
        placed[i] = {n->nFinger, n->nFret, n->nString};
        EXPECT_EQ(n->nFret, n->nPitch - song.T()[n->nString]);
    }
    EXPECT_EQ(CheckHandShape(placed, 4, true), 0);
    // The lowest playable shape: every other has a higher average fret.
    Group g;
    for (int i = 0; i < 4; ++i) {
        song.N(1, i)->nString = -1;
        ASSERT_TRUE(AddToGroup(g, song.N(1, i), song.T(), false));
    }
    int nSumChosen = 0;
    for (const PositionCandidate& p : placed) nSumChosen += p.nFret;
    ForEachCombination(g, [&](const Combo& c) {
        PositionCandidate p[kMaxGroup];
        PositionsOf(g, c, p);
        int nSum = 0;
        for (int i = 0; i < 4; ++i) nSum += p[i].nFret;
        if (CheckHandShape(p, 4, true) == 0) {
            EXPECT_GE(nSum, nSumChosen);
        }
        return true;
    });
    // First position on four strings, not the same shape at the sixth fret.
    EXPECT_EQ((std::vector<int>{placed[0].nFret, placed[1].nFret, placed[2].nFret, placed[3].nFret}),
              (std::vector<int>{1, 2, 3, 5}));

    EngineTestSong two("measure 4/4\nnote 57 start=0 dur=36 finger=1\nnote 62 start=36 dur=36 finger=3\n");
    EXPECT_FALSE(MelodicRun(two.N(1, 0), two.T()));
}

TEST(SixNoteChord, PlacesTheNarrowestShapeAndHandsOutFreeFingers)
{
    struct Case {
        const char* pszPitches;
        bool bApplies;
        Played expected[6];  // lowest pitch first
    };
    const Case cases[] = {
        {"43 48 52 55 60 64", true, {{5, 3, 3}, {4, 3, 4}, {3, 2, 2}, {2, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
        // Three stopped notes and four free fingers: places, but no fingers from this rule.
        {"40 47 52 56 59 64", true, {{5, 0, 0}, {4, 2, -1}, {3, 2, -1}, {2, 1, -1}, {1, 0, 0}, {0, 0, 0}}},
        // Too many ways to lay six middle pitches on six strings.
        {"55 57 59 60 62 64", false, {kUnplaced, kUnplaced, kUnplaced, kUnplaced, kUnplaced, kUnplaced}},
    };
    for (const Case& c : cases) {
        std::string text = "measure 4/4\n";
        std::istringstream pitches(c.pszPitches);
        for (std::string p; pitches >> p;) text += "note " + p + " start=0 dur=72\n";
        EngineTestSong song(text);
        EXPECT_EQ(SixNoteChord(song.N(1, 0), song.T()), c.bApplies) << c.pszPitches;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(PlayedOf(song.N(1, i)), c.expected[i]) << c.pszPitches << " #" << i;
    }
}

TEST(FingeredChord, ChoosesTheShapeNearTheHandOrGivesUp)
{
    const char* const kSong = R"(measure 4/4
note 72 start=0 dur=36
note 53 start=36 dur=36 finger=2
note 57 start=36 dur=36 finger=1
)";
    // Shapes around frets 3, 8 and 13; with nothing to go by, more than one survives.
    EngineTestSong alone(kSong);
    EXPECT_FALSE(FingeredChord(alone.N(1, 1), alone.T()));
    EXPECT_EQ(PlayedOf(alone.N(1, 1)), (Played{-1, -1, 2}));
    // A first finger at fret 8 just before puts the hand at 8.
    EngineTestSong after(kSong);
    SetPlayed(after.N(1, 0), 0, 8, 1);
    EXPECT_TRUE(FingeredChord(after.N(1, 1), after.T()));
    EXPECT_EQ(PlayedOf(after.N(1, 1)), (Played{4, 8, 2}));
    EXPECT_EQ(PlayedOf(after.N(1, 2)), (Played{3, 7, 1}));
}

TEST(FingeredChord, WithoutContextDropsTheShapeHighUpTheNeck)
{
    // Fourth finger on E and first on A: around fret 11 on the first two strings, or around 15.5 on
    // the second and third; the second averages 13 or more and goes.
    EngineTestSong song("measure 4/4\nnote 69 start=0 dur=72 finger=1\nnote 76 start=0 dur=72 finger=4\n");
    EXPECT_TRUE(FingeredChord(song.N(1, 1), song.T()));
    EXPECT_EQ(PlayedOf(song.N(1, 1)), (Played{0, 12, 4}));
    EXPECT_EQ(PlayedOf(song.N(1, 0)), (Played{1, 10, 1}));
}

TEST(ChordWithOpenString, LaysTheChordCompactlyAroundTheOpenString)
{
    EngineTestSong song(R"(measure 4/4
note 48 start=0 dur=72
note 52 start=0 dur=72
note 64 start=0 dur=72
)");
    SetPlayed(song.N(1, 2), 0, 0, 0);
    EXPECT_TRUE(ChordWithOpenString(song.N(1, 0), song.T()));
    EXPECT_EQ(PlayedOf(song.N(1, 0)), (Played{4, 3, -1}));
    EXPECT_EQ(PlayedOf(song.N(1, 1)), (Played{3, 2, -1}));
}

TEST(ChordAgainstOnset, OpenStringOnlyWhileTheHandIsLow)
{
    struct Case {
        int nPrevFret;
        Played expected;
    };
    for (const Case& c : {Case{4, {1, 0, 0}}, Case{5, {2, 4, -1}}}) {
        EngineTestSong song("measure 4/4\nnote " + std::to_string(64 + c.nPrevFret) +
                            " start=0 dur=72\nnote 59 start=72 dur=72\n");
        SetPlayed(song.N(1, 0), 0, c.nPrevFret, 2);
        EXPECT_TRUE(ChordAgainstOnset(song.N(1, 1), song.T(), OnsetSide::Previous, kPlacedNotOpen));
        EXPECT_EQ(PlayedOf(song.N(1, 1)), c.expected) << c.nPrevFret;
    }
}
