// The repair pass after the rules: from a given result of the rules, what it changes and what it
// must leave alone.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fingering/FingeringEngine.h"
#include "fingering/HandChecks.h"
#include "fingering/RepairPass.h"
#include "tests/fingering/EngineTestSong.h"
#include "tests/fingering/GeneratedSong.h"
#include "tests/fingering/PairChecks.h"

using namespace Fingering;

namespace {

// One repair scenario: the song text, the values forced in before the repair, and the values
// required after it, both listed in measure-then-note walk order.
struct Case {
    const char* pszWhy;
    const char* pszSong;            // measures and notes
    std::vector<Played> rules;      // what the rules left, every note in the prepared order
    std::vector<Played> expected;   // after the repair
};

// Forces each note to the rules' values by position, runs RepairSong, and returns every note's
// values in the same order. If the counts differ, the EXPECT fails and only the common prefix is
// set.
std::vector<Played> Repaired(const Case& c, RepairStats* pStats = nullptr)
{
    EngineTestSong song(c.pszSong);
    std::vector<Note*> notes;
    for (Measure* m = song.doc.m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) notes.push_back(n);
    EXPECT_EQ(notes.size(), c.rules.size()) << c.pszWhy;
    for (size_t i = 0; i < notes.size() && i < c.rules.size(); ++i)
        SetPlayed(notes[i], c.rules[i].nString, c.rules[i].nFret, c.rules[i].nFinger);
    RepairStats stats;
    RepairSong(&song.doc, &stats);
    if (pStats) *pStats = stats;
    std::vector<Played> out;
    for (const Note* n : notes) out.push_back(PlayedOf(n));
    return out;
}

}  // namespace

TEST(RepairPass, ReplacesOnlyWhatOneHandCannotPlay)
{
    // In the first case the bass holds fret 3 with finger 1. The B at fret 7 is reachable with
    // finger 4, but the C at fret 8 is not, so the C loses its finger while the bass and both B's
    // keep a placement.
    const Case cases[] = {
        {"a melody over a held bass takes the finger the hand reaches; the note beyond reach is left "
         "without finger, and the bass, which was there first, keeps its own",
         "measure 3/4\nnote 43 start=0 dur=216\nnote 71 start=0 dur=108\nnote 72 start=108 dur=36\n"
         "note 71 start=144 dur=72\n",
         {{5, 3, 1}, {0, 7, 2}, {0, 8, 2}, {0, 7, 2}},
         {{5, 3, 1}, {0, 7, 4}, {0, 8, -1}, {0, 7, 4}}},
        {"fingers against the order of their frets are given in order, changing as few as will do: the bass "
         "keeps its third finger and the hand lies from fret 4",
         "measure 3/4\nnote 47 start=0 dur=216\nnote 64 start=0 dur=108\nnote 54 start=24 dur=24\n",
         {{5, 7, 3}, {1, 5, 1}, {3, 4, 2}},
         {{5, 7, 3}, {1, 5, 2}, {3, 4, 1}}},
        {"a fixed fingering the hand cannot make is the user's: kept as fixed",
         "measure 4/4\nnote 68 start=0 dur=72 string=2 finger=3\nnote 69 start=0 dur=72 string=1 finger=1\n",
         {{1, 9, 3}, {0, 5, 1}},
         {{1, 9, 3}, {0, 5, 1}}},
        {"beside a fixed fingering the free note gives way: the fourth finger reaches fret 12 from 8",
         "measure 4/4\nnote 67 start=0 dur=144 string=2 finger=1\nnote 76 start=72 dur=72\n",
         {{1, 8, 1}, {0, 12, 2}},
         {{1, 8, 1}, {0, 12, 4}}},
        {"a free note held under a fixed one that nothing can reach loses its finger, not the fixed one",
         "measure 3/4\nnote 43 start=0 dur=216\nnote 72 start=108 dur=36 string=1 finger=2\n",
         {{5, 3, 1}, {0, 8, 2}},
         {{5, 3, -1}, {0, 8, 2}}},
        {"notes outside the failing set keep the rules' result, though moving them would have helped: the "
         "F sharp that cannot join the A held at fret 5 is left without finger",
         "measure 3/4\nnote 50 start=0 dur=216\nnote 69 start=0 dur=144\nnote 57 start=36 dur=36\n"
         "note 54 start=72 dur=36\nnote 57 start=108 dur=36\nnote 66 start=144 dur=72\n",
         {{3, 0, 0}, {0, 5, 4}, {2, 2, 1}, {4, 9, 1}, {2, 2, 1}, {0, 2, 2}},
         {{3, 0, 0}, {0, 5, 4}, {2, 2, 1}, {4, 9, -1}, {2, 2, 1}, {0, 2, 2}}},
        {"a hand position the user marked holds: B at fret 7 in position 7 is the first finger, which the "
         "held bass needs, so B is left without finger rather than given another",
         "measure 3/4\nnote 43 start=0 dur=216\nnote 71 start=144 dur=72 pos=7\n",
         {{5, 3, 1}, {0, 7, 1}},
         {{5, 3, 1}, {0, 7, -1}}},
        {"open strings the rules chose stay open",
         "measure 4/4\nnote 45 start=0 dur=144\nnote 64 start=0 dur=72\nnote 67 start=0 dur=72\n",
         {{4, 0, 0}, {1, 5, 1}, {0, 3, 3}},
         {{4, 0, 0}, {1, 5, 3}, {0, 3, 1}}},
    };
    // Each case runs through Repaired on its own song.
    for (const Case& c : cases) EXPECT_EQ(Repaired(c), c.expected) << c.pszWhy;
}

// Linked and repeated notes must change together. A slur moves to a new string as a whole, a tie
// keeps one finger, and a repeated measure gets the same repair.
TEST(RepairPass, KeepsSlurPartnersAndRepeatedPassagesConsistent)
{
    const Case cases[] = {
        {"a slur moves to another string whole: C sharp and D sharp go from the second string to the "
         "third, where the hand holding B at fret 7 on the string the user fixed reaches them",
         "measure 3/4\nnote 47 start=0 dur=216 string=6\nnote 61 start=108 dur=36 slur=1\n"
         "note 63 start=144 dur=72 slur=1\n",
         {{5, 7, 1}, {1, 2, 1}, {1, 4, 3}},
         {{5, 7, 3}, {2, 6, 1}, {2, 8, 4}}},
        {"where the bass may move instead, the cheaper change wins: B on the fifth string, the slur stays",
         "measure 3/4\nnote 47 start=0 dur=216\nnote 61 start=108 dur=36 slur=1\nnote 63 start=144 dur=72 slur=1\n",
         {{5, 7, 1}, {1, 2, 1}, {1, 4, 3}},
         {{4, 2, 1}, {1, 2, 1}, {1, 4, 3}}},
        {"a tied note keeps the finger of the note it is tied to",
         "measure 3/4\nnote 43 start=0 dur=216\nnote 71 start=72 dur=72 slur=1\nnote 71 start=144 dur=72 slur=1\n",
         {{5, 3, 1}, {0, 7, 2}, {0, 7, 2}},
         {{5, 3, 1}, {0, 7, 4}, {0, 7, 4}}},
        {"a measure repeated after another is repaired as it was the first time",
         "measure 3/4\nnote 43 start=0 dur=216\nnote 71 start=0 dur=108\nnote 72 start=108 dur=36\n"
         "measure 3/4\nnote 45 start=0 dur=216\nnote 69 start=0 dur=216\n"
         "measure 3/4\nnote 43 start=0 dur=216\nnote 71 start=0 dur=108\nnote 72 start=108 dur=36\n",
         {{5, 3, 1}, {0, 7, 2}, {0, 8, 2}, {4, 0, 0}, {0, 5, 1}, {5, 3, 1}, {0, 7, 2}, {0, 8, 2}},
         {{5, 3, 1}, {0, 7, 4}, {0, 8, -1}, {4, 0, 0}, {0, 5, 1}, {5, 3, 1}, {0, 7, 4}, {0, 8, -1}}},
    };
    // Expectations cover every note, so a partner left behind by the repair shows as a mismatch.
    for (const Case& c : cases) EXPECT_EQ(Repaired(c), c.expected) << c.pszWhy;
}

// The first measure is the held-bass case from above; the second adds a fixed pair that the hand
// cannot make.
TEST(RepairPass, CountsWhatItFoundAndChanged)
{
    const Case heldBass{"", "measure 3/4\nnote 43 start=0 dur=216\nnote 71 start=0 dur=108\nnote 72 start=108 dur=36\n"
                            "note 71 start=144 dur=72\nmeasure 4/4\nnote 68 start=0 dur=72 string=2 finger=3\n"
                            "note 69 start=0 dur=72 string=1 finger=1\n",
                        {{5, 3, 1}, {0, 7, 2}, {0, 8, 2}, {0, 7, 2}, {1, 9, 3}, {0, 5, 1}},
                        {}};
    RepairStats stats;
    Repaired(heldBass, &stats);
    EXPECT_EQ(stats.nFailingSets, 3);      // at 0 (B), 108 (C) and 144 (B again)
    EXPECT_EQ(stats.nRepairedSets, 2);     // both B
    EXPECT_EQ(stats.nUnplayableSets, 1);   // C
    EXPECT_EQ(stats.nUnresolvedSets, 0);
    EXPECT_EQ(stats.nUserFixedSets, 1);    // the fixed pair of the second measure
    // Both B's change finger from 2 to 4 and the C loses finger 2, making three notes changed.
    EXPECT_EQ(stats.nChangedNotes, 3);
    EXPECT_EQ(stats.nUnfingeredNotes, 1);
}

namespace {

// The notes of every set sounding together (at an onset, those starting then and those still
// sounding) that the rules left with a fault the repair has to mend, and their slur and slide
// partners: the only notes the repair may change.
std::vector<const Note*> MayChange(const CSong& doc)
{
    // A same-string fault is the user's when both notes have a user string. Any other fault needs
    // both a user string and a user finger on both notes. Faults caused by the user do not make a
    // set fail.
    auto userCaused = [](const Note* a, const Note* b, HandFault f) {
        if (f == HandFault::SameString) return a->nUserString != -1 && b->nUserString != -1;
        return a->nUserString != -1 && a->nUserFinger != -1 && b->nUserString != -1 && b->nUserFinger != -1;
    };
    std::vector<const Note*> out;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* at = m->pFirstNote; at; at = at->pNext) {
            // A set at onset t holds placed notes that start at t or started earlier and still
            // sound at t. A note ending exactly at t is not included.
            const int t = at->nStart;
            std::vector<const Note*> set;
            for (const Note* n = m->pFirstNote; n; n = n->pNext)
                if (n->nString != -1 && (n->nStart == t || (n->nStart < t && t < NoteEnd(n)))) set.push_back(n);
            bool bFails = false;
            for (size_t i = 0; i < set.size(); ++i)
                for (size_t j = i + 1; j < set.size(); ++j) {
                    // Only pairs that SoundTogether are checked with PairFault on their
                    // placements; other pairs count as no fault.
                    const HandFault f = SoundTogether(set[i], set[j])
                                            ? PairFault(PlacementOf(set[i]), PlacementOf(set[j]))
                                            : HandFault::None;
                    bFails = bFails || (f != HandFault::None && !userCaused(set[i], set[j], f));
                }
            // A note in several failing sets is appended once per set; only membership is used
            // later.
            if (bFails) out.insert(out.end(), set.begin(), set.end());
        }
    // The count is fixed first, so partners appended by this loop are not searched for partners of
    // their own. Indexing by position stays valid while push_back grows the vector.
    const size_t nSets = out.size();
    for (size_t i = 0; i < nSets; ++i)
        for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
            for (const Note* n = m->pFirstNote; n; n = n->pNext)
                if ((n->nSlurKey != -1 && n->nSlurKey == out[i]->nSlurKey) ||
                    (n->nSlideKey != -1 && n->nSlideKey == out[i]->nSlideKey))
                    out.push_back(n);
    return out;
}

}  // namespace

namespace {

// The rules, then the repair pass alone (the engine's completion after it left out); the result
// as the engine gives it.
int RepairAfterRules(CSong& doc, RepairStats* pStats)
{
    // Runs the rules alone, then the repair pass, and returns 1 if any note lacks a string or a
    // finger, otherwise 0.
    FingeringEngine::RunOptions rulesOnly;
    rulesOnly.bRepair = false;
    FingeringEngine::Run(&doc, rulesOnly);
    RepairSong(&doc, pStats);
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            if (n->nString == -1 || n->nFinger == -1) return 1;
    return 0;
}

}  // namespace

TEST(RepairPass, GeneratedSongsEndPlayableByOneHand)
{
    // 1,000 songs in standard tuning and 200 in lowered tunings with fixed values, 24 measures each.
    struct Totals {
        // totals[0] sums the standard-tuning songs and totals[1] the varied ones.
        int nSongs = 0, nFailingSets = 0, nUnplayableSets = 0, nUserFixedSets = 0, nChanged = 0, nUnfingered = 0;
    } totals[2];
    for (bool bVaried : {false, true})
        for (unsigned nSeed = 1; nSeed <= (bVaried ? 200u : 1000u); ++nSeed) {
            const std::string what = (bVaried ? "varied seed " : "seed ") + std::to_string(nSeed);
            CSong rules;
            GenerateSong(rules, nSeed, 24, 12, bVaried);
            FingeringEngine::RunOptions rulesOnly;
            rulesOnly.bRepair = false;
            // This rules-only copy keeps the rules' result as the reference, and MayChange is
            // computed from it.
            const int nRulesResult = FingeringEngine::Run(&rules, rulesOnly);
            const std::vector<const Note*> mayChange = MayChange(rules);

            CSong doc;
            // The same seed and arguments regenerate an identical song for the repaired run.
            GenerateSong(doc, nSeed, 24, 12, bVaried);
            RepairStats stats;
            const int nResult = RepairAfterRules(doc, &stats);
            ASSERT_LE(nResult, 1) << what;
            EXPECT_GE(nResult, nRulesResult) << what;  // a repair may leave notes without finger, never add one
            EXPECT_EQ(stats.nUnresolvedSets, 0) << what;

            // Walk both songs side by side (the same notes, prepared in the same order).
            std::vector<const Note*> before, after;
            for (const Measure* m = rules.m_pFirstMeasure; m; m = m->pNext)
                for (const Note* n = m->pFirstNote; n; n = n->pNext) before.push_back(n);
            for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
                for (const Note* n = m->pFirstNote; n; n = n->pNext) after.push_back(n);
            ASSERT_EQ(before.size(), after.size()) << what;
            for (size_t i = 0; i < after.size(); ++i) {
                const Note* r = before[i];
                const Note* n = after[i];
                const std::string where = what + " note " + std::to_string(n->nOrdinal);
                // Only notes the repair changed are checked further.
                if (PlayedOf(r) == PlayedOf(n)) continue;
                // The two songs are separate objects, so membership in mayChange is matched by
                // ordinal rather than by pointer.
                EXPECT_NE(std::find_if(mayChange.begin(), mayChange.end(),
                                       [&](const Note* q) { return q->nOrdinal == r->nOrdinal; }),
                          mayChange.end())
                    << where << ": changed outside every failing set";
                // r->nFret is the rules' fret, so a changed note must not have been an open string
                // before the repair.
                EXPECT_NE(r->nFret, 0) << where << ": an open string the rules chose was moved";
                if (n->nUserString != -1) {
                    // nUserString counts strings from 1 and nString from 0.
                    EXPECT_EQ(n->nString, n->nUserString - 1) << where;
                }
                if (n->nUserFinger != -1) {
                    EXPECT_EQ(n->nFinger, n->nUserFinger) << where;
                }
                // ASSERT first, because the next line indexes m_nTuning by nString.
                ASSERT_GE(n->nString, 0) << where;
                EXPECT_EQ(n->nFret, n->nPitch - doc.m_nTuning[n->nString]) << where;
            }
            // After the repair, every pair of notes sounding together must pass the hand checks.
            ExpectEveryPairPlayable(doc, what);
            // The same again gives the same.
            std::vector<Played> once;
            for (const Note* n : after) once.push_back(PlayedOf(n));
            // Running the rules and the repair again on the repaired song must reproduce the same
            // values.
            RepairAfterRules(doc, nullptr);
            std::vector<Played> twice;
            for (const Note* n : after) twice.push_back(PlayedOf(n));
            EXPECT_EQ(once, twice) << what;

            Totals& t = totals[bVaried ? 1 : 0];
            ++t.nSongs;
            t.nFailingSets += stats.nFailingSets;
            t.nUnplayableSets += stats.nUnplayableSets;
            t.nUserFixedSets += stats.nUserFixedSets;
            t.nChanged += stats.nChangedNotes;
            t.nUnfingered += stats.nUnfingeredNotes;
        }
    // Prints a summary per tuning group without asserting anything, so counts can be compared
    // between runs.
    for (int i = 0; i < 2; ++i) {
        const Totals& t = totals[i];
        std::printf("%s: %d songs, %d failing sets after the rules, %d playable only with notes left without "
                    "finger (%d notes), %d failing as the user fixed them, %d notes changed\n",
                    i ? "lowered tunings, fixed values" : "standard tuning", t.nSongs, t.nFailingSets,
                    t.nUnplayableSets, t.nUnfingered, t.nUserFixedSets, t.nChanged);
    }
}
