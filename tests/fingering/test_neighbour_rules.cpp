// Placement from the notes around: shifted shapes, stopped neighbours, neighbour onsets, recalled chords.
#include <string>

#include "fingering/NeighbourRules.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

TEST(ShiftedShape, MovesTheShapeAlongTheNeckWithinTheFrets)
{
    struct Case {
        int nLow, nHigh;  // previous chord on the third string (fret nLow) and second string (fret nHigh)
        int nShift;
        bool bApplies;
    };
    for (const Case& c : {Case{4, 5, 1, true}, Case{4, 5, -5, false}, Case{18, 19, 1, false}, Case{7, 8, -2, true}}) {
        const int nPrev3 = 55 + c.nLow, nPrev2 = 59 + c.nHigh;
        EngineTestSong song("measure 4/4\nnote " + std::to_string(nPrev3) + " start=0 dur=72\nnote " +
                            std::to_string(nPrev2) + " start=0 dur=72\nnote " + std::to_string(nPrev3 + c.nShift) +
                            " start=72 dur=72\nnote " + std::to_string(nPrev2 + c.nShift) + " start=72 dur=72\n");
        SetPlayed(song.N(1, 0), 2, c.nLow, 1);
        SetPlayed(song.N(1, 1), 1, c.nHigh, 2);
        const RuleOutcome out = ShiftedShape(song.N(1, 2));
        EXPECT_EQ(out.bPlaced, c.bApplies) << c.nLow << c.nShift;
        EXPECT_EQ(PlayedOf(song.N(1, 2)), (c.bApplies ? Played{2, c.nLow + c.nShift, 1} : kUnplaced));
        EXPECT_EQ(PlayedOf(song.N(1, 3)), (c.bApplies ? Played{1, c.nHigh + c.nShift, 2} : kUnplaced));
    }
}

TEST(ShiftedShape, LeavesChordsWithOpenStringsAlone)
{
    // Moving up two frets would put a finger-0 note on fret 2: an open string does not move.
    EngineTestSong song("measure 4/4\nnote 55 start=0 dur=72\nnote 64 start=0 dur=72\n"
                        "note 57 start=72 dur=72\nnote 66 start=72 dur=72\n");
    SetPlayed(song.N(1, 0), 2, 0, 0);
    SetPlayed(song.N(1, 1), 1, 5, 2);
    EXPECT_FALSE(ShiftedShape(song.N(1, 2)).Any());
    EXPECT_EQ(PlayedOf(song.N(1, 2)), kUnplaced);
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
