// Placement from the notes around: shifted shapes, stopped neighbours, neighbour onsets, recalled chords.
#include <string>

#include "fingering/NeighbourRules.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

TEST(ShiftedShape, MovesTheShapeAlongTheNeckUnlessAFingerWouldNotFit)
{
    struct Case {
        const char* pszWhy;
        Played low, high;  // the previous chord, as placed
        int nShift;        // semitones to the chord under test
        bool bApplies;
    };
    const Case cases[] = {
        {"a semitone up: same strings and fingers", {2, 4, 1}, {1, 5, 2}, 1, true},
        {"two frets down", {2, 7, 1}, {1, 8, 2}, -2, true},
        {"below the nut", {2, 4, 1}, {1, 5, 2}, -5, false},
        {"beyond the nineteenth fret", {2, 18, 1}, {1, 19, 2}, 1, false},
        {"an open string does not move with the hand", {2, 0, 0}, {1, 5, 2}, 2, false},
        {"unfingered notes shifted onto the nut ring open", {1, 5, -1}, {0, 5, -1}, -5, true},
        {"a finger cannot land on fret 0", {1, 5, 1}, {0, 5, 1}, -5, false},
    };
    constexpr int kTuning[] = {64, 59, 55, 50, 45, 40};
    for (const Case& c : cases) {
        const int nLow = kTuning[c.low.nString] + c.low.nFret, nHigh = kTuning[c.high.nString] + c.high.nFret;
        const int nPitches[] = {nLow, nHigh, nLow + c.nShift, nHigh + c.nShift};
        std::string text = "measure 4/4\n";
        for (int i = 0; i < 4; ++i)
            text += "note " + std::to_string(nPitches[i]) + (i < 2 ? " start=0" : " start=72") + " dur=72\n";
        EngineTestSong song(text);
        SetPlayed(song.N(1, 0), c.low.nString, c.low.nFret, c.low.nFinger);
        SetPlayed(song.N(1, 1), c.high.nString, c.high.nFret, c.high.nFinger);
        EXPECT_EQ(ShiftedShape(song.N(1, 2)).bPlaced, c.bApplies) << c.pszWhy;
        auto shifted = [&](const Played& p) {
            const int nFret = p.nFret + c.nShift;
            return c.bApplies ? Played{p.nString, nFret, nFret == 0 ? 0 : p.nFinger} : kUnplaced;
        };
        EXPECT_EQ(PlayedOf(song.N(1, 2)), shifted(c.low)) << c.pszWhy;
        EXPECT_EQ(PlayedOf(song.N(1, 3)), shifted(c.high)) << c.pszWhy;
    }
}

TEST(BesideStoppedNotes, PlaceWhereTheHandAlreadyIs)
{
    // A third finger beside a first finger at fret 5 goes to fret 7 on another string.
    EngineTestSong fingered("measure 4/4\nnote 57 start=0 dur=72 finger=3\nnote 60 start=0 dur=72\n");
    SetPlayed(fingered.N(1, 1), 2, 5, 1);
    EXPECT_TRUE(FingeredNoteBesideStopped(fingered.N(1, 0), fingered.T(), Neighbourhood::Simultaneous));
    EXPECT_EQ(PlayedOf(fingered.N(1, 0)), (Played{3, 7, 3}));

    // An open pitch whose string is free rings open before any fret is weighed.
    EngineTestSong open("measure 4/4\nnote 59 start=0 dur=72\nnote 60 start=0 dur=72\n");
    SetPlayed(open.N(1, 1), 2, 5, 1);
    EXPECT_TRUE(UnfingeredNoteBesideStopped(open.N(1, 0), open.T(), Neighbourhood::Simultaneous));
    EXPECT_EQ(PlayedOf(open.N(1, 0)), (Played{1, 0, 0}));

    // Otherwise a free finger takes a fret at or below the stopped note's hand.
    // Fingers 1 and 2 both reach fret 6 of the fifth string; 2 lies exactly in the hand.
    EngineTestSong free("measure 4/4\nnote 51 start=0 dur=72\nnote 62 start=0 dur=72\n");
    SetPlayed(free.N(1, 1), 2, 7, 3);
    EXPECT_TRUE(UnfingeredNoteBesideStopped(free.N(1, 0), free.T(), Neighbourhood::Simultaneous));
    EXPECT_EQ(PlayedOf(free.N(1, 0)), (Played{4, 6, 2}));

    // During: notes that start while the note sounds.
    EngineTestSong during("measure 4/4\nnote 57 start=0 dur=144 finger=3\nnote 60 start=72 dur=72\n");
    SetPlayed(during.N(1, 1), 2, 5, 1);
    EXPECT_FALSE(FingeredNoteBesideStopped(during.N(1, 0), during.T(), Neighbourhood::Simultaneous));
    EXPECT_TRUE(FingeredNoteBesideStopped(during.N(1, 0), during.T(), Neighbourhood::During));
    EXPECT_EQ(during.N(1, 0)->nFret, 7);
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
    const char* const kSong = R"(measure 4/4
note 48 start=0 dur=72
note 52 start=0 dur=72
note 43 start=72 dur=72
note 48 start=144 dur=72
note 52 start=144 dur=72
note 48 start=216 dur=72
note 52 start=216 dur=72
)";
    EngineTestSong recall(kSong);
    SetPlayed(recall.N(1, 0), 4, 3, 3);
    SetPlayed(recall.N(1, 1), 3, 2, 2);
    EXPECT_TRUE(ChordShapeRecall(recall.N(1, 4)).Any());
    EXPECT_EQ(PlayedOf(recall.N(1, 4)), (Played{3, 2, 2}));

    // The repeated-chord rule needs the same chord next door; its model is the nearest earlier one.
    EngineTestSong repeat(kSong);
    SetPlayed(repeat.N(1, 3), 4, 3, 3);
    SetPlayed(repeat.N(1, 4), 3, 2, 2);
    EXPECT_TRUE(RepeatedChord(repeat.N(1, 5)));
    EXPECT_EQ(PlayedOf(repeat.N(1, 5)), (Played{4, 3, 3}));
    EXPECT_FALSE(RepeatedChord(repeat.N(1, 0)));  // first measure of the song: nothing earlier
}

TEST(NeighbourOnset, PutsAFingeredNoteWhereItsFingerFalls)
{
    struct Case {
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
        {OnsetStep::Previous, false},  // third finger at fret 3: finger 2 would fall on fret 2
        {OnsetStep::TwoBack, true},    // first finger at fret 5: finger 2 falls on fret 6, fret 5 is near
        {OnsetStep::Next, true},
        {OnsetStep::TwoAhead, false},  // nothing stopped there yet
    };
    for (const Case& c : cases) {
        EngineTestSong song(kSong);
        SetPlayed(song.N(1, 0), 2, 5, 1);
        SetPlayed(song.N(1, 1), 1, 3, 3);
        SetPlayed(song.N(1, 3), 2, 5, 1);
        EXPECT_EQ(NeighbourOnset(song.N(1, 2), song.T(), c.step), c.bApplies) << static_cast<int>(c.step);
        EXPECT_EQ(PlayedOf(song.N(1, 2)), (c.bApplies ? Played{1, 5, 2} : Played{-1, -1, 2}));
    }
}
