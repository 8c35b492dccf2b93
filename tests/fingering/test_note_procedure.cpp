// The per-note procedure, slur and slide propagation, and the single-note rules.
#include <string>

#include "fingering/NoteProcedure.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

// The slurred 57 sits on the G string (55) at fret 2. Placing the 59 after it keeps the G string,
// at fret 4 (55 plus 4); only string and fret are asserted.
TEST(PropagateLinks, KeepsSlursAndSlidesOnOneString)
{
    EngineTestSong slur(R"(measure 4/4
note 57 start=0 dur=72 slur=1
note 59 start=72 dur=72 slur=1
)");
    SetPlayed(slur.N(1, 0), 2, 2, 1);
    PlaceAndFingerNote(slur.N(1, 1), slur.T());
    EXPECT_EQ(slur.N(1, 1)->nString, 2);
    EXPECT_EQ(slur.N(1, 1)->nFret, 4);

    // A tie repeats the finger of its first note, replacing the one the second note had.
    EngineTestSong tie(R"(measure 4/4
note 62 start=0 dur=72 slur=1
note 62 start=72 dur=72 slur=1 finger=3
)");
    // The tied 62 on string 1 (59) at fret 3 carries finger 2 to the second note, whose own
    // finger=3 is replaced.
    SetPlayed(tie.N(1, 0), 1, 3, 2);
    EXPECT_TRUE(PropagateLinks(tie.N(1, 1), tie.T()));
    EXPECT_EQ(PlayedOf(tie.N(1, 1)), (Played{1, 3, 2}));

    // A slide continuing from the previous measure takes the string the glide started on.
    EngineTestSong slide(R"(measure 4/4
note 60 start=0 dur=72 slide=1
measure 4/4
note 64 start=0 dur=72 slide=-1
)");
    // slide=1 starts a glide and slide=-1 continues it in the next measure. The call returns
    // false, yet the note is still written at G string fret 9 (55 plus 9 gives 64) with the
    // starting finger 1.
    SetPlayed(slide.N(1, 0), 2, 5, 1);
    EXPECT_FALSE(PropagateLinks(slide.N(2, 0), slide.T()));
    EXPECT_EQ(PlayedOf(slide.N(2, 0)), (Played{2, 9, 1}));
}

// Each case runs one rule on the first note with the song's tuning. Only strings fixed in the text
// count from 1. The cases give worked examples: 76 is fret 12 on the first string, and 71 is fret
// 7 there, low enough to fail the rule. G 55 goes one string down to string index 3 at fret 5, and
// B 59 to index 2 at fret 4. E 40 has no lower string. A 57 fixed to string=4 occupies that
// string.
TEST(SingleNoteRules, PlaceOneNoteByItsOwnRule)
{
    using Rule = bool (*)(Note*, const int*);
    struct Case {
        const char* pszName;
        Rule rule;
        const char* pszSong;  // the note under test is the first one
        bool bApplies;
        Played expected;
    };
    const Case cases[] = {
        {"high fourth finger", HighFourthFingerNote, "note 76 start=0 dur=72 finger=4", true, {0, 12, 4}},
        {"high fourth finger in a chord", HighFourthFingerNote,
         "note 76 start=0 dur=72 finger=4\nnote 79 start=0 dur=72", false, {-1, -1, 4}},
        {"fourth finger low enough", HighFourthFingerNote, "note 71 start=0 dur=72 finger=4", false, {-1, -1, 4}},
        {"open string", OpenString, "note 59 start=0 dur=72", true, {1, 0, 0}},
        {"open string taken", OpenString, "note 59 start=0 dur=72\nnote 61 start=0 dur=72 string=2", false, kUnplaced},
        {"open string in a chord alone", OpenStringInChord, "note 59 start=0 dur=72", false, kUnplaced},
        {"open string in a chord", OpenStringInChord, "note 59 start=0 dur=72\nnote 62 start=0 dur=72", true, {1, 0, 0}},
        {"first string", FirstString, "note 67 start=0 dur=72", true, {0, 3, -1}},
        {"first string under a higher voice", FirstString, "note 64 start=0 dur=72\nnote 67 start=0 dur=72", false,
         kUnplaced},
        {"first string, open with a fixed finger", FirstString, "note 64 start=0 dur=72 finger=1", false, {-1, -1, 1}},
        {"next lower string of G", NextLowerString, "note 55 start=0 dur=72", true, {3, 5, -1}},
        {"next lower string of B", NextLowerString, "note 59 start=0 dur=72", true, {2, 4, -1}},
        {"no string below the sixth", NextLowerString, "note 40 start=0 dur=72", false, kUnplaced},
        {"next lower string already sounding", NextLowerString, "note 55 start=0 dur=72\nnote 57 start=0 dur=72 string=4",
         false, kUnplaced},
    };
    for (const Case& c : cases) {
        EngineTestSong song(std::string("measure 4/4\n") + c.pszSong + "\n");
        EXPECT_EQ(c.rule(song.N(1, 0), song.T()), c.bApplies) << c.pszName;
        EXPECT_EQ(PlayedOf(song.N(1, 0)), c.expected) << c.pszName;
    }
}

// Two placements are set by hand: D 62 at onset 0 on string 1, fret 3, finger 3, and A 57 at onset
// 108 on string 2, fret 2, finger 2. The A at 216 is three onsets after the A at 108. It is placed
// from that earlier A but gets finger -1, not the earlier finger 2.
TEST(SingleNoteRules, RepeatWhatAnIdenticalEarlierNoteDid)
{
    EngineTestSong song(R"(measure 4/4
note 62 start=0 dur=36
note 55 start=36 dur=36
note 62 start=72 dur=36
note 57 start=108 dur=36
note 59 start=144 dur=36
note 62 start=180 dur=36 finger=1
note 57 start=216 dur=36
)");
    SetPlayed(song.N(1, 0), 1, 3, 3);
    SetPlayed(song.N(1, 3), 2, 2, 2);
    EXPECT_TRUE(IdenticalNoteAtPreviousOnsets(song.N(1, 2)));  // two onsets back
    EXPECT_EQ(PlayedOf(song.N(1, 2)), (Played{1, 3, 3}));
    EXPECT_FALSE(IdenticalEarlierNote(song.N(1, 5)));  // its fixed finger differs from the earlier D's
    // Three onsets back is too far for the previous-onsets rule, not for the identical earlier note.
    EXPECT_FALSE(IdenticalNoteAtPreviousOnsets(song.N(1, 6)));
    EXPECT_TRUE(IdenticalEarlierNote(song.N(1, 6)));
    EXPECT_EQ(PlayedOf(song.N(1, 6)), (Played{2, 2, -1}));
}

// B 59 alone at its onset ends on the open B string with finger 0.
TEST(PlaceAndFingerNote, LoneOpenPitchGoesToTheOpenString)
{
    EngineTestSong song("measure 4/4\nnote 59 start=0 dur=72\n");
    PlaceAndFingerNote(song.N(1, 0), song.T());
    EXPECT_EQ(PlayedOf(song.N(1, 0)), (Played{1, 0, 0}));
}
