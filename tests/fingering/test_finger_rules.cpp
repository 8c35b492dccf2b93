// The rules that give a placed note its finger.
#include <optional>
#include <string>

#include "fingering/EarlierNotes.h"
#include "fingering/FingerRules.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

TEST(FingerFromStopped, TakesTheFingerTheHandPutsThere)
{
    // A note at fret 7 of the second string beside a first finger at fret 5: finger 3 ...
    EngineTestSong song("measure 4/4\nnote 60 start=0 dur=72\nnote 66 start=0 dur=72\n");
    // SetPlayed takes string index, fret and finger in that order.
    SetPlayed(song.N(1, 0), 2, 5, 1);
    SetPlayed(song.N(1, 1), 1, 7, -1);
    // The other note at the same onset supplies the reference: finger 1 at fret 5, plus the 2-fret
    // distance to fret 7, gives finger 3.
    EXPECT_TRUE(FingerFromStopped(song.N(1, 1), Neighbourhood::Simultaneous));
    EXPECT_EQ(song.N(1, 1)->nFinger, 3);

    // ... unless finger 3 already holds fret 7 on the fourth string: finger 2 would cross it, 4 does not.
    EngineTestSong busy("measure 4/4\nnote 57 start=0 dur=72\nnote 60 start=0 dur=72\nnote 66 start=0 dur=72\n");
    SetPlayed(busy.N(1, 0), 3, 7, 3);
    SetPlayed(busy.N(1, 1), 2, 5, 1);
    SetPlayed(busy.N(1, 2), 1, 7, -1);
    EXPECT_TRUE(FingerFromStopped(busy.N(1, 2), Neighbourhood::Simultaneous));
    EXPECT_EQ(busy.N(1, 2)->nFinger, 4);
}

TEST(FingerFromNeighbour, ShiftsTheNeighboursHandAndClampsToFourFingers)
{
    struct Case {
        int nPrevFret, nPrevFinger, nFret, nExpected;
    };
    // Each case adds the fret distance to the previous finger, then clamps to 1 to 4. Finger 1 at
    // fret 2 moving to fret 9 gives 8, clamped to 4. Finger 1 at fret 5 moving to fret 3 gives -1,
    // clamped to 1. Finger 2 at fret 5 moving to fret 6 gives 3.
    for (const Case& c : {Case{2, 1, 9, 4}, Case{5, 1, 3, 1}, Case{5, 2, 6, 3}}) {
        EngineTestSong song("measure 4/4\nnote 60 start=0 dur=36\nnote 62 start=36 dur=36\n");
        SetPlayed(song.N(1, 0), 3, c.nPrevFret, c.nPrevFinger);
        SetPlayed(song.N(1, 1), 2, c.nFret, -1);
        EXPECT_TRUE(FingerFromNeighbour(song.N(1, 1), FingerSource::PreviousNote));
        EXPECT_EQ(song.N(1, 1)->nFinger, c.nExpected) << c.nPrevFret << "/" << c.nFret;
    }
}

TEST(IdenticalEarlierFinger, TakesTheNearestEqualNoteOnTheStringWithOrWithoutTheMeasuresLinks)
{
    for (const bool bLinked : {false, true}) {
        EngineTestSong song(
            "measure 4/4\nnote 60 start=0 dur=36\nnote 60 start=36 dur=36\nnote 60 start=72 dur=72\n"
            "note 60 start=144 dur=36\nnote 60 start=180 dur=36\nnote 62 start=216 dur=36\n"
            "note 60 start=252 dur=36\n");
        SetPlayed(song.N(1, 0), 2, 5, 1);
        SetPlayed(song.N(1, 1), 2, 5, 3);  // the nearest that counts
        SetPlayed(song.N(1, 2), 2, 5, 4);  // longer
        SetPlayed(song.N(1, 3), 3, 10, 2);  // another string
        SetPlayed(song.N(1, 4), 2, 5, -1);  // no finger yet
        SetPlayed(song.N(1, 5), 1, 3, -1);  // no earlier note of its pitch
        SetPlayed(song.N(1, 6), 2, 5, -1);
        std::optional<EarlierNotes> links;
        // Constructing the links only inside the optional keeps them alive through the calls
        // below. The same answer is required with and without them.
        if (bLinked) links.emplace(song.M(1));
        // Walking back from the last note skips note 4 (no finger), note 3 (other string) and note
        // 2 (a different length), and takes finger 3 from note 1.
        EXPECT_TRUE(IdenticalEarlierFinger(song.N(1, 6))) << bLinked;
        EXPECT_EQ(song.N(1, 6)->nFinger, 3) << bLinked;
        // Pitch 62 has no earlier equal note, so the call fails and leaves the finger unset.
        EXPECT_FALSE(IdenticalEarlierFinger(song.N(1, 5))) << bLinked;
        EXPECT_EQ(song.N(1, 5)->nFinger, -1) << bLinked;
    }
}

TEST(SolveChordFingers, ScoresEveryFingerOrder)
{
    // Frets 1, 2, 2 on string indexes 2, 4, 3: rows 1-2-3 and 2-3-4 both cost 2; 1-2-3 has the lower sum.
    ChordEntry e[3] = {{10, -1, 1, 2, {}}, {11, -1, 2, 4, {}}, {12, -1, 2, 3, {}}};
    ASSERT_TRUE(SolveChordFingers(e, 3));
    EXPECT_EQ(e[0].nString, 2);
    EXPECT_EQ(e[0].nFinger, 1);
    EXPECT_EQ(e[1].nString, 4);
    EXPECT_EQ(e[1].nFinger, 2);
    EXPECT_EQ(e[2].nString, 3);
    EXPECT_EQ(e[2].nFinger, 3);

    // The first finger is still busy with a note that follows: 2-3-4 is left.
    ChordEntry blocked[3] = {{10, -1, 1, 2, {false, true}}, {11, -1, 2, 4, {}}, {12, -1, 2, 3, {}}};
    ASSERT_TRUE(SolveChordFingers(blocked, 3));
    EXPECT_EQ(blocked[0].nFinger, 2);
    EXPECT_EQ(blocked[1].nFinger, 3);
    EXPECT_EQ(blocked[2].nFinger, 4);

    // Five stopped notes cannot share four fingers.
    ChordEntry five[5] = {
        {1, -1, 1, 0, {}}, {2, -1, 2, 1, {}}, {3, -1, 3, 2, {}}, {4, -1, 4, 3, {}}, {5, -1, 5, 4, {}}};
    // With more stopped notes than fingers, no order exists and the call reports failure.
    EXPECT_FALSE(SolveChordFingers(five, 5));
}

TEST(ChordFingering, FingersACMajorChord)
{
    EngineTestSong song(R"(measure 4/4
note 48 start=0 dur=72
note 52 start=0 dur=72
note 55 start=0 dur=72
note 60 start=0 dur=72
note 64 start=0 dur=72
)");
    // The open strings already carry finger 0. Each stopped fret matches its pitch, e.g. 48 on
    // string index 4 at fret 3.
    const Played places[] = {{4, 3, -1}, {3, 2, -1}, {2, 0, 0}, {1, 1, -1}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) SetPlayed(song.N(1, i), places[i].nString, places[i].nFret, places[i].nFinger);
    // Called on the chord's first note, it fingers the whole chord: the higher fret takes the
    // higher finger, so frets 3, 2 and 1 get fingers 3, 2 and 1.
    EXPECT_TRUE(ChordFingering(song.N(1, 0)));
    EXPECT_EQ(song.N(1, 0)->nFinger, 3);
    EXPECT_EQ(song.N(1, 1)->nFinger, 2);
    EXPECT_EQ(song.N(1, 3)->nFinger, 1);
}

TEST(FinalPassRules, FreeFingersAndLoneNotes)
{
    struct Case {
        int nFret;
        const char* pszBusy;  // fingers of the notes sounding with it
        int nExpected;  // -1: no finger given
    };
    const Case cases[] = {{2, "2 4", 1}, {9, "1 4", 3}, {3, "1 2 3", 4}, {2, "1 2 3 4", -1}, {0, "1", -1}};
    for (const Case& c : cases) {
        // Pitch 70 lies above every busy pitch (40, 45, …), so after sorting it is the measure's
        // last note.
        std::string text = "measure 4/4\nnote 70 start=0 dur=72\n";
        std::istringstream busy(c.pszBusy);
        int nPitch = 40;
        for (int f; busy >> f; nPitch += 5)
            text += "note " + std::to_string(nPitch) + " start=0 dur=72 finger=" + std::to_string(f) + "\n";
        EngineTestSong song(text);
        Note* n = song.M(1)->pLastNote;
        SetPlayed(n, 0, c.nFret, -1);
        // The call returns true exactly when it gives a finger. When all four fingers are taken,
        // or the note is open at fret 0, it gives none and leaves -1.
        EXPECT_EQ(FreeFingerChoice(n), c.nExpected != -1) << c.nFret << " " << c.pszBusy;
        EXPECT_EQ(n->nFinger, c.nExpected) << c.nFret << " " << c.pszBusy;
    }

    EngineTestSong lone("measure 4/4\nnote 67 start=0 dur=72\nnote 71 start=72 dur=72\nnote 48 start=72 dur=72\n");
    EXPECT_TRUE(LoneNotePlacement(lone.N(1, 0), lone.T()));
    // Pitch 67 sounds alone at its onset and goes to string index 0 at fret 3 (67 − 64), with no
    // finger yet.
    EXPECT_EQ(PlayedOf(lone.N(1, 0)), (Played{0, 3, -1}));
    EXPECT_FALSE(LoneNotePlacement(lone.N(1, 1), lone.T()));  // it has company
}
