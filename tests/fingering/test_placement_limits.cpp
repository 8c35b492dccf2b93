// What no rule may do when it places or fingers a note: take a string that a sounding note holds,
// put finger 0 anywhere but on fret 0, or a finger on fret 0.
#include <functional>
#include <string>

#include "fingering/GroupSearches.h"
#include "fingering/MeasureStages.h"
#include "fingering/NeighbourRules.h"
#include "fingering/NoteProcedure.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

// Each case builds a one-measure song, sets by hand what earlier rules would have placed, runs one
// rule, and then compares the string, fret and finger of a single note. Played values are ordered
// string, fret, finger, as SetPlayed takes them.
TEST(PlacementLimits, NoRuleTakesAHeldStringOrMisusesFingerZero)
{
    struct Case {
        const char* pszWhy;
        const char* pszSong;
        std::function<void(EngineTestSong&)> apply;  // what earlier rules placed, then the rule
        int iNote;                                   // the note checked, in measure 1
        Played expected;
    };
    // Shared by the cases where the first placement stage alone must respect the limit: it runs on
    // measure 1 with the song's T().
    const auto initial = [](EngineTestSong& s) { InitialPlacement(s.M(1), s.T()); };
    const Case cases[] = {
        {"two notes above the second string's reach: the first string plays one of them",
         "note 80 start=0 dur=72\nnote 83 start=0 dur=72", initial, 1, kUnplaced},
        {"two notes below the fifth string: the sixth string plays one of them",
         "note 43 start=0 dur=72\nnote 44 start=0 dur=72", initial, 1, kUnplaced},
        {"a low note still ringing holds the sixth string", "note 43 start=0 dur=144\nnote 44 start=72 dur=72",
         initial, 1, kUnplaced},
        {"a string the user fixed wins, though its note comes later",
         "note 80 start=0 dur=72\nnote 83 start=0 dur=72 string=1", initial, 0, kUnplaced},
        {"an open string asked for, held by a note already there",
         "note 43 start=0 dur=144\nnote 40 start=72 dur=72 finger=0", initial, 1, (Played{-1, -1, 0})},
        {"a repeated note starting while the open string still rings takes neither its place nor finger 0",
         "note 59 start=0 dur=72\nnote 59 start=36 dur=72",
         [](EngineTestSong& s) {
             // The first B is set on string 1, fret 0, finger 0. The second B starts at 36, while
             // the first still rings until 72, so CopyRepeatedNotes must not copy that open
             // placement or finger 0 onto it.
             SetPlayed(s.N(1, 0), 1, 0, 0);
             CopyRepeatedNotes(s.M(1));
         },
         1, kUnplaced},
        {"a melodic run keeps off the open string ringing under it",
         "note 50 start=0 dur=288\nnote 46 start=72 dur=36 finger=1\nnote 52 start=108 dur=36 finger=2\n"
         "note 64 start=144 dur=36 finger=4",
         [](EngineTestSong& s) {
             // The bass, which lasts the whole measure, is set open on string 3. MelodicRun then
             // starts from note 1. Note 2 (pitch 52) cannot use that ringing open string, so it
             // lands on string 4 at fret 7 with its user finger 2.
             SetPlayed(s.N(1, 0), 3, 0, 0);
             MelodicRun(s.N(1, 1), s.T());
         },
         2, (Played{4, 7, 2})},
        {"a six-note chord cannot use the string of a note starting while it sounds",
         "note 43 start=0 dur=144\nnote 48 start=0 dur=144\nnote 52 start=0 dur=144\nnote 55 start=0 dur=144\n"
         "note 60 start=0 dur=144\nnote 64 start=0 dur=144\nnote 65 start=72 dur=72",
         [](EngineTestSong& s) {
             // Note 6 (pitch 65) starts at 72, inside the chord, and is set on string 0 at fret 1.
             // The chord rule, started from note 0, must then leave note 5 (pitch 64) unplaced
             // rather than give it string 0.
             SetPlayed(s.N(1, 6), 0, 1, 1);
             SixNoteChord(s.N(1, 0), s.T());
         },
         5, kUnplaced},
        {"a lone note does not ring open on a string a held note stops",
         "note 60 start=0 dur=144\nnote 59 start=72 dur=72",
         [](EngineTestSong& s) {
             // The held C is set on string 1 at fret 1, so the B cannot ring open there. With
             // kPlacedNotOpen the rule moves it to string 2 at fret 4 and leaves its finger at -1.
             SetPlayed(s.N(1, 0), 1, 1, 1);
             ChordAgainstOnset(s.N(1, 1), s.T(), OnsetSide::Previous, kPlacedNotOpen);
         },
         1, (Played{2, 4, -1})},
        {"beside a stopped note, the open string is not free while a later note stops it",
         "note 57 start=0 dur=144\nnote 59 start=0 dur=144\nnote 60 start=72 dur=72",
         [](EngineTestSong& s) {
             // Note 0 is fixed on string 2 and note 2, starting at 72, on string 1. Note 1 sounds
             // from 0 to 144, so it overlaps note 2, and the open string 1 is not free for it.
             SetPlayed(s.N(1, 0), 2, 2, 2);
             SetPlayed(s.N(1, 2), 1, 1, 1);
             UnfingeredNoteBesideStopped(s.N(1, 1), s.T(), Neighbourhood::Simultaneous);
         },
         1, kUnplaced},
        {"a slide from an open string passes no finger 0 to its stopped notes",
         "note 64 start=0 dur=72 slide=1\nnote 66 start=72 dur=72 slide=1",
         [](EngineTestSong& s) {
             // The slide starts open with finger 0. Propagating it to note 1 gives fret 2 on
             // string 0, but finger 0 must not follow onto a stopped fret, so the finger stays -1.
             SetPlayed(s.N(1, 0), 0, 0, 0);
             PropagateLinks(s.N(1, 1), s.T());
         },
         1, (Played{0, 2, -1})},
        {"a tie to an open note leaves a stopped copy its finger",
         "note 64 start=0 dur=72 slur=1\nnote 64 start=72 dur=72 slur=1 string=2",
         [](EngineTestSong& s) {
             // The tied copy is already stopped on string 1 at fret 5 with finger 1. Propagating
             // from the open note 0 must keep that finger rather than overwrite it with 0.
             SetPlayed(s.N(1, 0), 0, 0, 0);
             SetPlayed(s.N(1, 1), 1, 5, 1);
             PropagateLinks(s.N(1, 1), s.T());
         },
         1, (Played{1, 5, 1})},
        {"a tie to an open note whose string is held takes neither the string nor finger 0",
         "note 64 start=0 dur=72 slur=1\nnote 65 start=72 dur=72\nnote 64 start=72 dur=72 slur=1",
         [](EngineTestSong& s) {
             // Note 0 is open on string 0. The note set here on string 0 at fret 1 holds that
             // string from 72, so the tied note starting at 72 can take neither the open string
             // nor finger 0 from its partner.
             SetPlayed(s.N(1, 0), 0, 0, 0);
             SetPlayed(s.N(1, 2), 0, 1, 1);
             PropagateLinks(s.N(1, 1), s.T());
         },
         1, kUnplaced},
        {"an open-string finger does not go to the next lower string's fret",
         "note 55 start=0 dur=72 finger=0\nnote 55 start=0 dur=72",
         [](EngineTestSong& s) {
             // The second G is set open on string 2 with finger 0. NextLowerString, run for the
             // first G (whose user finger is 0), must not put finger 0 on a stopped fret, so that
             // note stays unplaced and only its user finger 0 remains.
             SetPlayed(s.N(1, 1), 2, 0, 0);
             NextLowerString(s.N(1, 0), s.T());
         },
         0, (Played{-1, -1, 0})},
    };
    // Each case parses a fresh song headed by one 4/4 measure, so no case sees another's
    // placements; pszWhy names the case that fails.
    for (const Case& c : cases) {
        EngineTestSong song(std::string("measure 4/4\n") + c.pszSong + "\n");
        c.apply(song);
        EXPECT_EQ(PlayedOf(song.N(1, c.iNote)), c.expected) << c.pszWhy;
    }
}
