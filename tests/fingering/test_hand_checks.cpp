// The editor's hand checks and the one pairwise test the repair pass shares with them.
#include <string>
#include <vector>

#include "fingering/HandChecks.h"
#include "tests/fingering/EngineTestSong.h"

using namespace Fingering;

// Each case gives two fingers with their frets (fi on ri, fj on rj). The cases pin the rule down.
// A pair fails when the fret gap is two or more frets wider than the finger gap, or when the fret
// order runs against the finger order. For example, fingers 1 and 3 are two apart: frets 5 and 8
// are one fret over and pass, while 5 and 9 are two over and fail. Narrower gaps always pass, down
// to one fret.
TEST(StretchFails, FingersAsFarApartAsTheirNumbersGiveOrTakeOneFret)
{
    struct Case {
        const char* pszWhy;
        int fi, ri, fj, rj;
        bool bFails;
    };
    const Case cases[] = {
        {"one finger per fret", 1, 5, 3, 7, false},
        {"a fret wider than the fingers", 1, 5, 3, 8, false},
        {"two frets wider than the fingers (1 on 5, 3 on 9)", 1, 5, 3, 9, true},
        {"a fret narrower than the fingers", 1, 5, 3, 6, false},
        {"first and little finger squeezed onto neighbouring frets", 1, 5, 4, 6, false},
        {"second and fourth finger a fret apart", 2, 5, 4, 6, false},
        {"fingers on one fret", 2, 5, 4, 5, false},
        {"finger order against fret order", 3, 5, 1, 7, true},
        {"second and third finger three frets apart", 2, 5, 3, 8, true},
        {"first finger at 3, second at 8 (the sample's measure 2)", 1, 3, 2, 8, true},
        {"first and fourth a fret wider than the fingers", 1, 5, 4, 9, false},
        {"first and fourth two frets wider", 1, 5, 4, 10, true},
        {"the same finger on neighbouring frets is no stretch (one finger on two frets is its own test)",
         2, 5, 2, 6, false},
    };
    // Every case is also run with the two fingers swapped, so StretchFails must give the same
    // answer in either argument order.
    for (const Case& c : cases) {
        EXPECT_EQ(StretchFails(c.fi, c.ri, c.fj, c.rj), c.bFails) << c.pszWhy;
        EXPECT_EQ(StretchFails(c.fj, c.rj, c.fi, c.ri), c.bFails) << c.pszWhy << " (pair reversed)";
    }
}

// Each case isolates one fault class. A stopped note on an open string's string is SameString; one
// finger number at two frets is OneFingerTwoFrets; one finger at one fret across strings is a
// barre and passes. Finger -1, finger 0 and string -1 never produce a stretch or clash.
TEST(PairFault, OneStringThenOneFingerThenTheStretch)
{
    struct Case {
        const char* pszWhy;
        PositionCandidate a, b;  // finger, fret, string
        HandFault fault;
    };
    const Case cases[] = {
        {"two open strings", {0, 0, 0}, {0, 0, 1}, HandFault::None},
        {"an open string and a stopped note on it", {0, 0, 1}, {2, 3, 1}, HandFault::SameString},
        {"one finger on two frets", {1, 3, 5}, {1, 7, 0}, HandFault::OneFingerTwoFrets},
        {"one finger across strings at one fret: a barre", {1, 3, 5}, {1, 3, 0}, HandFault::None},
        {"first finger at 3, second at 8", {1, 3, 5}, {2, 8, 0}, HandFault::Stretch},
        {"a note without finger cannot be out of reach", {1, 3, 5}, {-1, 8, 0}, HandFault::None},
        {"an open string is never out of reach", {4, 9, 5}, {0, 0, 0}, HandFault::None},
        {"a note on no string clashes with nothing", {-1, -1, -1}, {-1, -1, -1}, HandFault::None},
    };
    // As with StretchFails, the answer must not depend on which note comes first.
    for (const Case& c : cases) {
        EXPECT_EQ(PairFault(c.a, c.b), c.fault) << c.pszWhy;
        EXPECT_EQ(PairFault(c.b, c.a), c.fault) << c.pszWhy << " (pair reversed)";
    }
}

namespace {

// Maps the out array to note ordinals so a mismatch prints readable numbers. A null slot becomes
// -99, which no real ordinal matches, so a missing entry shows up instead of being dereferenced.
std::vector<int> Ordinals(Note* const* pNotes, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(pNotes[i] ? pNotes[i]->nOrdinal : -99);
    return out;
}

// The checks read only what the user fixed: the same answer whether the computed values follow the
// fixed ones, are unset (just after opening a file or an undo) or are set on the first note alone
// (the note the dialog has just changed).
enum class Computed { All, None, FirstOnly };
// Every check test runs each case under all three states and expects the same result each time.
constexpr Computed kComputedStates[] = {Computed::All, Computed::None, Computed::FirstOnly};

// Suffix for failure messages naming the state. The All state adds nothing.
const char* NameOf(Computed c)
{
    return c == Computed::All ? "" : c == Computed::None ? " (as loaded)" : " (first note edited)";
}

// Walks measure 1's notes through pNext and clears string, fret and finger to -1. Under None it
// clears every note, under FirstOnly every note but the first, and under All it clears none.
// Values the user fixed in the song text are expected to survive, since the checks read only
// those.
void UnsetComputed(EngineTestSong& song, Computed c)
{
    Note* pFirst = song.M(1)->pFirstNote;
    for (Note* n = pFirst; n; n = n->pNext)
        if (c == Computed::None || (c == Computed::FirstOnly && n != pFirst)) SetPlayed(n, -1, -1, -1);
}

}  // namespace

// The result is the number of notes written to out, in the order listed in expected; 0 means no
// clash. String numbers in the song text count from 1, so string=2 is index 1. A held note clashed
// by a later onset reports the later note first ({1, 0}). finger=0 on 64 counts as the open first
// string and so clashes with 69 fixed there.
TEST(CheckStringClash, ReportsTheFirstSetOfFixedNotesOnOneString)
{
    struct Case {
        const char* pszWhy;
        const char* pszSong;
        std::vector<int> expected;  // ordinals written to out; empty: result 0
    };
    const Case cases[] = {
        {"two notes at one start fixed to string 2",
         "note 64 start=0 dur=72 string=2\nnote 62 start=0 dur=72 string=2", {0, 1}},
        {"fixed to different strings", "note 64 start=0 dur=72 string=2\nnote 62 start=0 dur=72 string=3", {}},
        {"one after the other on one string", "note 64 start=0 dur=72 string=2\nnote 62 start=72 dur=72 string=2", {}},
        {"a held note and one starting while it sounds",
         "note 60 start=0 dur=144 string=2\nnote 62 start=72 dur=72 string=2", {1, 0}},
        {"an open-string finger counts on the string that sounds the pitch open",
         "note 64 start=0 dur=72 finger=0\nnote 69 start=0 dur=72 string=1", {0, 1}},
        {"notes the user left free are not the check's business",
         "note 64 start=0 dur=72 string=2\nnote 62 start=0 dur=72", {}},
        {"the first failing set in list order is the one reported",
         "note 64 start=0 dur=72 string=2\nnote 62 start=0 dur=72 string=3\nnote 67 start=72 dur=72 string=1\n"
         "note 69 start=72 dur=72 string=1",
         {2, 3}},
        {"a D minor chord fixed to strings 3, 2 and 1",
         "note 57 start=0 dur=72 string=3\nnote 62 start=0 dur=72 string=2\nnote 65 start=0 dur=72 string=1", {}},
        {"open-string fingers on pitches no string sounds open",
         "note 61 start=0 dur=72 finger=0\nnote 63 start=0 dur=72 finger=0", {}},
    };
    // The song is rebuilt for each state so one state's cleared values never carry into the next.
    for (const Case& c : cases)
        for (Computed computed : kComputedStates) {
            EngineTestSong song(std::string("measure 4/4\n") + c.pszSong + "\n");
            UnsetComputed(song, computed);
            // Six slots, zeroed, so unused entries stay null for Ordinals.
            Note* out[6] = {};
            const int n = CheckStringClash(song.M(1), song.T(), out);
            EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.pszWhy << NameOf(computed);
            // Ordinals are compared only when something was reported; with n of 0 or -1, out holds
            // nothing to check.
            if (n > 0) {
                EXPECT_EQ(Ordinals(out, n), c.expected) << c.pszWhy;
            }
        }
    // A null measure is reported as -1, apart from the 0 that means no clash.
    EXPECT_EQ(CheckStringClash(nullptr, kStandardTuning, nullptr), -1);
}

// The expected value is how many notes the failing set holds. Text strings count from 1: 69 on
// string 1 (64) is fret 5, and 68 on string 2 (59) is fret 9. So fingers 1 and 3 are four frets
// apart, two over their gap, and both notes are reported. With three notes and one failing pair,
// all three count. In the last case, 45 on string 2 would need a fret below the nut, so the pair
// is not stretched.
TEST(CheckHandStretch, ReportsFixedFingeringsOneHandCannotMake)
{
    struct Case {
        const char* pszWhy;
        const char* pszSong;
        int nExpected;
    };
    const Case cases[] = {
        {"fingers 1 on fret 5 and 3 on fret 9",
         "note 69 start=0 dur=72 string=1 finger=1\nnote 68 start=0 dur=72 string=2 finger=3", 2},
        {"fingers 1 on fret 5 and 3 on fret 8",
         "note 69 start=0 dur=72 string=1 finger=1\nnote 67 start=0 dur=72 string=2 finger=3", 0},
        {"finger order against fret order",
         "note 69 start=0 dur=72 string=1 finger=3\nnote 66 start=0 dur=72 string=2 finger=1", 2},
        {"an open string beside a stopped note",
         "note 64 start=0 dur=72 string=1 finger=0\nnote 68 start=0 dur=72 string=2 finger=4", 0},
        {"one after the other", "note 69 start=0 dur=72 string=1 finger=1\nnote 68 start=72 dur=72 string=2 finger=3",
         0},
        {"only notes with both finger and string fixed are checked",
         "note 69 start=0 dur=72 string=1 finger=1\nnote 68 start=0 dur=72 finger=3", 0},
        {"three notes, one pair failing: the whole set is reported",
         "note 69 start=0 dur=72 string=1 finger=1\nnote 67 start=0 dur=72 string=2 finger=3\n"
         "note 62 start=0 dur=72 string=3 finger=4",
         3},
        {"fingers 1 on fret 5 and 2 on fret 6",
         "note 69 start=0 dur=72 string=1 finger=1\nnote 65 start=0 dur=72 string=2 finger=2", 0},
        {"a string that cannot sound its note is no fret to stretch to",
         "note 69 start=0 dur=72 string=1 finger=4\nnote 45 start=0 dur=72 string=2 finger=1", 0},
    };
    for (const Case& c : cases)
        for (Computed computed : kComputedStates) {
            EngineTestSong song(std::string("measure 4/4\n") + c.pszSong + "\n");
            UnsetComputed(song, computed);
            Note* out[6] = {};
            EXPECT_EQ(CheckHandStretch(song.M(1), song.T(), out), c.nExpected) << c.pszWhy << NameOf(computed);
            // Only that the first nExpected slots are filled is checked, not which notes fill
            // them.
            for (int i = 0; i < c.nExpected; ++i) EXPECT_NE(out[i], nullptr) << c.pszWhy;
        }
    EXPECT_EQ(CheckHandStretch(nullptr, kStandardTuning, nullptr), -1);
}

// The song holds these overlaps. The bass 43 rings from 0 to 216. B 71 sounds from 0 to 108, then
// C 72 from 108 to 144, then G 55 and B 59 together from 144 to 216. Measure 2's open A sounds
// with nothing. Bass finger 1 at 3 with finger 4 at 7 is one fret over a gap of three and in
// reach. With finger 2 at 8 it is five frets for a gap of one, so a stretch.
TEST(CountHandFigures, CountsPairsSoundingTogetherAsTheCorpusScriptDoes)
{
    EngineTestSong song(R"(measure 3/4
note 43 start=0 dur=216
note 71 start=0 dur=108
note 72 start=108 dur=36
note 55 start=144 dur=72
note 59 start=144 dur=72
measure 3/4
note 45 start=0 dur=72
)");
    SetPlayed(song.N(1, 0), 5, 3, 1);  // the bass G, first finger, held through the measure
    SetPlayed(song.N(1, 1), 0, 7, 4);  // B at 7 with the fourth finger: in reach of the bass
    SetPlayed(song.N(1, 2), 0, 8, 2);  // then C at 8 with the second: out of reach
    SetPlayed(song.N(1, 3), 2, 0, 0);  // open G
    SetPlayed(song.N(1, 4), 2, 4, 1);  // B on the G string, first finger again, while G rings there
    SetPlayed(song.N(2, 0), 4, 0, 0);
    // Counts over the whole document, so both measures are read.
    const HandFigures fig = CountHandFigures(song.doc);
    EXPECT_EQ(fig.nPairs, 3);              // bass with B, with C and with the B at 4; B and C follow each other
    EXPECT_EQ(fig.nOneFingerTwoFrets, 1);  // the first finger at 3 and at 4
    EXPECT_EQ(fig.nStretch, 1);            // first finger at 3, second at 8
    EXPECT_EQ(fig.nStringClashes, 1);      // open G and B on the third string
}
