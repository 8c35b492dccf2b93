// The stages that open each pass: fixed values, single-string notes, hand positions, repetition.
#include <string>

#include "fingering/MeasureStages.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

TEST(InitialPlacement, PlacesWhatOnlyOneStringCanPlayAndStopsAtContradictions)
{
    struct Case {
        const char* pszNote;  // the first note; an open A follows it as a witness of the stop
        Played first;
        bool bStops;
    };
    const Case cases[] = {
        {"45", {4, 0, 0}, false},                 // the open fifth string
        {"44", {5, 4, -1}, false},                // below the fifth string: sixth string only
        {"79", {0, 15, -1}, false},               // beyond the second string's nineteenth fret
        {"84", {-1, -1, -1}, true},               // would need fret 20
        {"64 string=1 finger=2", {0, -1, 2}, true},  // a finger on an open string
        {"64 string=7", {6, -1, -1}, true},       // no such string
        {"64 string=2", {1, 5, -1}, false},
        {"64 string=2 pos=5", {1, 5, 1}, false},  // at the marked position: the first finger
        {"55 finger=0", {2, 0, 0}, false},
        {"61 finger=0", {-1, -1, 0}, true},       // no open string sounds it
        {"48 finger=3", {4, 3, 3}, false},
        {"45 pos=5", {-1, -1, -1}, false},        // a marked position leaves the open A to stage 2
    };
    for (const Case& c : cases) {
        EngineTestSong song(std::string("measure 4/4\nnote ") + c.pszNote + " start=0 dur=72\nnote 45 start=72 dur=72\n");
        InitialPlacement(song.M(1), song.T());
        EXPECT_EQ(PlayedOf(song.N(1, 0)), c.first) << c.pszNote;
        EXPECT_EQ(PlayedOf(song.N(1, 1)), (c.bStops ? kUnplaced : Played{4, 0, 0})) << c.pszNote;
    }
}

TEST(HandPositionPlacement, PrefersTheMarkedFretThenOneCandidateAbove)
{
    struct Case {
        const char* pszNote;
        Played expected;
    };
    const Case cases[] = {
        {"60 pos=5", {2, 5, 1}},           // fret 5 is the position: first finger
        {"60 pos=5 finger=3", {2, 5, 3}},  // a fixed finger stays
        {"62 pos=5", {2, 7, -1}},          // one candidate within four frets above
        {"40 pos=5", {5, 0, 0}},           // nothing near: the open string
        {"55 pos=5", {-1, -1, -1}},        // open G without a finger is left alone
        {"64 pos=1 string=3", {2, -1, -1}},  // a fixed string is kept: fret 9 is not near
    };
    for (const Case& c : cases) {
        EngineTestSong song(std::string("measure 4/4\nnote ") + c.pszNote + " start=0 dur=72\n");
        HandPositionPlacement(song.M(1), song.T());
        EXPECT_EQ(PlayedOf(song.N(1, 0)), c.expected) << c.pszNote;
    }
    EngineTestSong bad("measure 4/4\nnote 60 start=0 dur=72 pos=25\nnote 60 start=72 dur=72 pos=5\n");
    HandPositionPlacement(bad.M(1), bad.T());
    EXPECT_EQ(PlayedOf(bad.N(1, 1)), kUnplaced);  // the stage ended at the bad position
}

namespace {

const char* const kTwoEqualMeasures = R"(measure 4/4
note 57 start=0 dur=72
note 60 start=72 dur=72
note 64 start=144 dur=72
note 62 start=216 dur=72
measure 4/4
note 57 start=0 dur=72
note 60 start=72 dur=72 %s
note 64 start=144 dur=72
note 62 start=216 dur=72
)";

std::string WithSecondNote(const char* pszFields)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, kTwoEqualMeasures, pszFields);
    return buf;
}

void PlayFirstMeasure(EngineTestSong& song)
{
    SetPlayed(song.N(1, 0), 2, 2, 1);
    SetPlayed(song.N(1, 1), 1, 1, 1);
    SetPlayed(song.N(1, 2), 0, 0, 0);
    SetPlayed(song.N(1, 3), 1, 3, 3);
}

}  // namespace

TEST(CopyIdenticalMeasure, RepeatsAnEarlierMeasureUnlessAFixedValueContradicts)
{
    EngineTestSong song(WithSecondNote(""));
    PlayFirstMeasure(song);
    CopyIdenticalMeasure(song.M(2));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PlayedOf(song.N(2, i)), PlayedOf(song.N(1, i))) << i;

    EngineTestSong fixed(WithSecondNote("finger=2"));
    PlayFirstMeasure(fixed);
    CopyIdenticalMeasure(fixed.M(2));
    EXPECT_EQ(PlayedOf(fixed.N(2, 0)), kUnplaced);
}

TEST(CopyMatchingRuns, NeedsFourRepeatedNotes)
{
    struct Case {
        const char* pszLast;  // the fourth note of the second measure
        bool bCopied;
    };
    for (const Case& c : {Case{"62", true}, Case{"65", false}}) {
        std::string text = WithSecondNote("");
        text.replace(text.rfind("note 62"), 7, std::string("note ") + c.pszLast);
        text += "note 50 start=250 dur=38\n";  // the second measure is longer, so stage 3 would not match
        EngineTestSong song(text);
        PlayFirstMeasure(song);
        CopyMatchingRuns(song.M(2));
        EXPECT_EQ(PlayedOf(song.N(2, 0)), (c.bCopied ? PlayedOf(song.N(1, 0)) : kUnplaced)) << c.pszLast;
    }
}

TEST(RepetitionStages, CopyRepeatedNotesFiguresAndChords)
{
    EngineTestSong notes(R"(measure 4/4
note 60 start=0 dur=36
note 60 start=36 dur=36
note 60 start=72 dur=36 finger=2
note 60 start=108 dur=36
)");
    SetPlayed(notes.N(1, 0), 1, 1, 1);
    CopyRepeatedNotes(notes.M(1));
    EXPECT_EQ(PlayedOf(notes.N(1, 1)), (Played{1, 1, 1}));
    EXPECT_EQ(PlayedOf(notes.N(1, 2)), (Played{-1, -1, 2}));  // a different fixed finger breaks the run
    EXPECT_EQ(PlayedOf(notes.N(1, 3)), (Played{-1, -1, 2}));  // and the run goes on from it

    EngineTestSong figure(R"(measure 4/4
note 62 start=0 dur=36
note 64 start=36 dur=36
note 67 start=72 dur=36
note 62 start=108 dur=36
note 64 start=144 dur=36
note 65 start=180 dur=36
)");
    SetPlayed(figure.N(1, 0), 1, 3, 3);
    SetPlayed(figure.N(1, 1), 0, 0, 0);
    CopyOpeningFigures(figure.M(1));
    EXPECT_EQ(PlayedOf(figure.N(1, 3)), (Played{1, 3, 3}));
    EXPECT_EQ(PlayedOf(figure.N(1, 4)), (Played{0, 0, 0}));
    EXPECT_EQ(PlayedOf(figure.N(1, 5)), kUnplaced);

    EngineTestSong chords(R"(measure 4/4
note 48 start=0 dur=72
note 52 start=0 dur=72
note 55 start=0 dur=72
note 43 start=72 dur=72
note 47 start=72 dur=72
note 48 start=144 dur=72
note 52 start=144 dur=72
note 55 start=144 dur=72
)");
    SetPlayed(chords.N(1, 0), 4, 3, 3);
    SetPlayed(chords.N(1, 1), 3, 2, 2);
    SetPlayed(chords.N(1, 2), 2, 0, 0);
    CopyRepeatedChords(chords.M(1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PlayedOf(chords.N(1, 5 + i)), PlayedOf(chords.N(1, i))) << i;
    EXPECT_EQ(PlayedOf(chords.N(1, 3)), kUnplaced);
}

TEST(CopyCommonTones, KeepsSharedNotesOfFollowingChords)
{
    EngineTestSong song(R"(measure 4/4
note 48 start=0 dur=72
note 55 start=0 dur=72
note 64 start=0 dur=72
note 53 start=72 dur=72
note 64 start=72 dur=72
note 50 start=144 dur=72
note 57 start=144 dur=72
note 64 start=216 dur=72
note 67 start=216 dur=72
)");
    SetPlayed(song.N(1, 2), 1, 5, 4);
    CopyCommonTones(song.M(1));
    EXPECT_EQ(PlayedOf(song.N(1, 4)), (Played{1, 5, 4}));
    // The chord at 144 shares no pitch, so the chain of chords ends before the one at 216.
    EXPECT_EQ(PlayedOf(song.N(1, 7)), kUnplaced);
}
