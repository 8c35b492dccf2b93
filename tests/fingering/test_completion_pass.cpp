// The fast-shift count and the pass that finishes what the rules and the repair left.
#include <cstdio>
#include <string>
#include <vector>

#include "fingering/CompletionPass.h"
#include "fingering/FingeringEngine.h"
#include "fingering/RepairPass.h"
#include "fingering/HandChecks.h"
#include "tests/fingering/EngineTestSong.h"
#include "tests/fingering/GeneratedSong.h"
#include "tests/fingering/PairChecks.h"

using namespace Fingering;

namespace {

// A song of whole-tone-apart notes in 2/4 (144 ticks), each placed as given, in song order.
struct Placed {
    // Measure number from 1, start tick and pitch of one note, and the string, fret and finger set
    // on it before the pass runs.
    int nMeasure, nStart, nPitch;
    Played at;
};

// seen counts the notes already placed in each measure, so the k-th entry for a measure goes to
// its k-th note in prepared order; entries must follow that order, and the 8 counters allow
// measures up to 7.
void PlaceAll(EngineTestSong& song, const std::vector<Placed>& notes)
{
    std::vector<int> seen(8, 0);
    for (const Placed& p : notes) SetPlayed(song.N(p.nMeasure, seen[p.nMeasure]++), p.at.nString, p.at.nFret, p.at.nFinger);
}

// Writes a measure line each time the measure number rises, and each note lasts 36 ticks, an
// eighth of the 144-tick bar; extra follows the last line.
std::string SongOf(const std::vector<Placed>& notes, const std::string& extra = {})
{
    std::string text;
    int nMeasure = 0;
    for (const Placed& p : notes) {
        while (nMeasure < p.nMeasure) text += "measure 2/4\n", ++nMeasure;
        text += "note " + std::to_string(p.nPitch) + " start=" + std::to_string(p.nStart) + " dur=36\n";
    }
    return text + extra;
}

}  // namespace

TEST(FastShifts, IndexFingerLeapsOfFiveFretsWithinAnEighth)
{
    struct Case {
        const char* pszWhy;
        std::vector<Placed> notes;
        int nPairs, nShifts;
    };
    // Onsets a quarter apart form no pair; the open note in between counts neither as a pair nor
    // as a break. In the last case finger 4 on fret 12 puts the index on fret 9, so no leap.
    const Case cases[] = {
        {"fret 12 then fret 1 an eighth later", {{1, 0, 76, {0, 12, 1}}, {1, 36, 65, {0, 1, 1}}}, 1, 1},
        {"four frets is no leap", {{1, 0, 76, {0, 12, 1}}, {1, 36, 72, {0, 8, 1}}}, 1, 0},
        {"a quarter apart is time enough", {{1, 0, 76, {0, 12, 1}}, {1, 72, 65, {0, 1, 1}}}, 0, 0},
        {"an open string between does not excuse the leap",
         {{1, 0, 76, {0, 12, 1}}, {1, 18, 64, {0, 0, 0}}, {1, 36, 65, {0, 1, 1}}}, 1, 1},
        {"across the bar line", {{1, 108, 76, {0, 12, 1}}, {2, 0, 65, {0, 1, 1}}}, 1, 1},
        {"the index finger, not the fret: 4 on 12 then 1 on 9", {{1, 0, 76, {0, 12, 4}}, {1, 36, 73, {0, 9, 1}}}, 1, 0},
    };
    for (const Case& c : cases) {
        EngineTestSong song(SongOf(c.notes));
        // Runs after the constructor has prepared the song, so the placements set here are the
        // ones counted.
        PlaceAll(song, c.notes);
        const ShiftFigures fig = CountFastShifts(song.doc);
        EXPECT_EQ(fig.nOnsetPairs, c.nPairs) << c.pszWhy;
        EXPECT_EQ(fig.nFastShifts, c.nShifts) << c.pszWhy;
    }
}

TEST(CompleteFingering, FingersPlacesAndEasesWhatTheRulesLeft)
{
    struct Case {
        const char* pszWhy;
        std::vector<Placed> notes;
        const char* pszFixed;  // appended to the last note's line
        std::vector<Played> expected;
    };
    const Case cases[] = {
        {"a stopped note without finger takes the one the hand before gives",
         {{1, 0, 67, {0, 3, 1}}, {1, 72, 69, {0, 5, -1}}}, "", {{0, 3, 1}, {0, 5, 3}}},
        {"an unplaced note takes a place beside the note sounding with it",
         {{1, 0, 55, {2, 0, 0}}, {1, 0, 62, kUnplaced}}, "", {{2, 0, 0}, {1, 3, 3}}},
        {"a leap from fret 12 to fret 1 within an eighth moves the later note up the neck",
         {{1, 0, 76, {0, 12, 1}}, {1, 36, 65, {0, 1, 1}}}, "", {{0, 12, 1}, {3, 15, 4}}},
        {"a string the user fixed stays, and nothing else brings the hands together",
         {{1, 0, 76, {0, 12, 1}}, {1, 36, 65, {0, 1, 1}}}, " string=1", {{0, 12, 1}, {0, 1, 1}}},
    };
    for (const Case& c : cases) {
        std::string text = SongOf(c.notes);
        // Inserting before the final newline puts the attribute on the last note's line, so "
        // string=1" gives "note 65 start=36 dur=36 string=1"; an empty string leaves the text as
        // it was.
        text.insert(text.size() - 1, c.pszFixed);
        EngineTestSong song(text);
        PlaceAll(song, c.notes);
        CompleteFingering(&song.doc);
        EXPECT_EQ(SongFingering(song.doc), c.expected) << c.pszWhy;
        // Only the fixed case keeps one shift: string=1 holds the fret-1 note on string 0, so the
        // leap from fret 12 remains.
        EXPECT_EQ(CountFastShifts(song.doc).nFastShifts, 0 + (c.pszFixed[0] != 0)) << c.pszWhy;
    }
}

namespace {

// Counts notes that still lack a string or a finger.
int Unfinished(const CSong& doc)
{
    int nCount = 0;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) nCount += n->nString == -1 || n->nFinger == -1;
    return nCount;
}

}  // namespace

// Over generated songs the whole engine ends no worse than the repair alone on every count, keeps
// every pair playable and every fixed value, and gives the same twice.
TEST(CompleteFingering, GeneratedSongsEndNoWorseThanTheRepair)
{
    int nShiftsBefore = 0, nShiftsAfter = 0, nOpenBefore = 0, nOpenAfter = 0;
    for (bool bVaried : {false, true})
        for (unsigned nSeed = 1; nSeed <= 150; ++nSeed) {
            const std::string what = (bVaried ? "varied seed " : "seed ") + std::to_string(nSeed);
            CSong repaired;
            // The same seed and arguments give the same song twice, so repaired, made with the
            // rules and then RepairSong, and doc, made with the whole engine, start out equal.
            GenerateSong(repaired, nSeed, 24, 12, bVaried);
            FingeringEngine::RunOptions rulesOnly;
            rulesOnly.bRepair = false;
            FingeringEngine::Run(&repaired, rulesOnly);
            RepairSong(&repaired, nullptr);

            CSong doc;
            GenerateSong(doc, nSeed, 24, 12, bVaried);
            FingeringEngine::Run(&doc);
            const int nShifts = CountFastShifts(doc).nFastShifts;
            EXPECT_LE(nShifts, CountFastShifts(repaired).nFastShifts) << what;
            EXPECT_LE(Unfinished(doc), Unfinished(repaired)) << what;
            nShiftsBefore += CountFastShifts(repaired).nFastShifts;
            nShiftsAfter += nShifts;
            nOpenBefore += Unfinished(repaired);
            nOpenAfter += Unfinished(doc);
            for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
                for (const Note* a = m->pFirstNote; a; a = a->pNext) {
                    if (a->nUserString != -1 && a->nString != -1) {
                        // The user's string counts from 1 and the placed one from 0; the check
                        // applies only to notes that got a place.
                        EXPECT_EQ(a->nString, a->nUserString - 1) << what;
                    }
                    if (a->nUserFinger != -1 && a->nFinger != -1) {
                        EXPECT_EQ(a->nFinger, a->nUserFinger) << what;
                    }
                }
            ExpectEveryPairPlayable(doc, what);
            const std::vector<Played> once = SongFingering(doc);
            // Running again on the finished song must change nothing.
            FingeringEngine::Run(&doc);
            EXPECT_EQ(SongFingering(doc), once) << what;
        }
    std::printf("fast shifts %d -> %d, notes without place or finger %d -> %d\n", nShiftsBefore, nShiftsAfter,
                nOpenBefore, nOpenAfter);
    // Beyond no worse per song, the totals over all 300 songs must strictly improve.
    EXPECT_LT(nShiftsAfter, nShiftsBefore);
    EXPECT_LT(nOpenAfter, nOpenBefore);
}
