// The engine as a whole: preparation, limits, repeatability, invariants and hostile songs.
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fingering/FingeringEngine.h"
#include "fingering/HandChecks.h"
#include "fingering/RepairPass.h"
#include "tests/fingering/EngineTestSong.h"
#include "tests/fingering/GeneratedSong.h"

namespace {

// Builds song text of nMeasures measures, each holding one pitch-45 note that fills the bar from
// onset 0; zero or a negative count gives an empty string. The engine fingers each such note as
// string index 4, fret 0, finger 0.
std::string OneNotePerMeasure(int nMeasures)
{
    std::string text;
    for (int i = 0; i < nMeasures; ++i) text += "measure 4/4\nnote 45 start=0 dur=72\n";
    return text;
}

// The rules every fingering keeps, whatever the song.
void ExpectSoundFingering(const CSong& doc, const std::string& what)
{
    // Per-string open pitches, indexed by string index, so a placed note's fret must equal its
    // pitch minus its string's entry.
    const int* t = doc.m_nTuning;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            const std::string where = what + " measure " + std::to_string(m->nNumber) + " note " + std::to_string(n->nOrdinal);
            // Unplaced notes carry string -1 and skip every check below.
            if (n->nString == -1) continue;
            ASSERT_GE(n->nString, 0) << where;
            ASSERT_LT(n->nString, 6) << where;
            // For example, pitch 64 on a string tuned to 59 must read fret 5.
            EXPECT_EQ(n->nFret, n->nPitch - t[n->nString]) << where;
            EXPECT_GE(n->nFret, 0) << where;
            EXPECT_LE(n->nFret, 19) << where;
            // Finger 0 is the open string and nothing else, whoever asked for it.
            if (n->nFinger != -1) {
                EXPECT_EQ(n->nFinger == 0, n->nFret == 0) << where << " finger " << n->nFinger;
            }
            // No other note sounding at its onset on its string.
            for (const Note* o = m->pFirstNote; o; o = o->pNext) {
                // Only notes on the same string can clash.
                if (o == n || o->nString != n->nString) continue;
                // A note sounds at n's onset if it began at or before it and ends after it. A note
                // from 0 lasting 72 ends at 72, so it does not sound over a note starting at 72.
                const bool bSounds = o->nStart <= n->nStart && o->nStart + o->nDuration > n->nStart;
                // A clash that the user fixed on both notes is kept as input and does not fail the
                // check.
                const bool bFixed = o->nUserString != -1 && n->nUserString != -1;
                EXPECT_FALSE(bSounds && !bFixed) << where << " shares string " << n->nString << " with note " << o->nOrdinal;
            }
        }
    }
}

}  // namespace

TEST(FingeringEngine, PreparesNotesFromTheUsersValues)
{
    EngineTestSong song(R"(measure 4/4
note 60 start=72 dur=36 slur=-2
note 64 start=0 dur=72 string=2 finger=1
note 60 start=72 dur=18 slide=3
note 52 start=0 dur=72
)", false);
    // The result code is 0 here: every note could be placed and no limit was reached.
    EXPECT_EQ(FingeringEngine::Run(&song.doc), 0);
    // Sorted by onset, then pitch; equal notes keep their order (told apart by length).
    const int kPitches[] = {52, 64, 60, 60};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(song.N(1, i)->nPitch, kPitches[i]);
        EXPECT_EQ(song.N(1, i)->nOrdinal, i);
    }
    // Of the two pitch-60 notes at onset 72, the 36-long one came first in the text and stays
    // first.
    EXPECT_EQ(song.N(1, 2)->nDuration, 36);
    EXPECT_EQ(song.M(1)->pLastNote, song.N(1, 3));
    EXPECT_EQ(song.N(1, 3)->pPrev, song.N(1, 2));
    // The expected keys match measure number times 100 plus the group number: 1 × 100 + 2 = 102,
    // and for slide 3, 103.
    EXPECT_EQ(song.N(1, 2)->nSlurKey, 102);  // continues group 2 but there is no previous measure
    EXPECT_EQ(song.N(1, 3)->nSlideKey, 103);
    EXPECT_EQ(song.N(1, 1)->nSlurKey, -1);
    // Fixed values are input: they stay, and the string and finger follow them.
    EXPECT_EQ(PlayedOf(song.N(1, 1)), (Played{1, 5, 1}));
    EXPECT_EQ(song.N(1, 1)->nUserString, 2);
    EXPECT_EQ(song.N(1, 1)->nUserFinger, 1);
}

TEST(FingeringEngine, ProcessesTwoHundredMeasuresAndStopsAtTheNext)
{
    EngineTestSong empty("measure 4/4\n", false);
    // A single empty measure is not an error.
    EXPECT_EQ(FingeringEngine::Run(&empty.doc), 0);

    EngineTestSong full(OneNotePerMeasure(200), false);
    EXPECT_EQ(FingeringEngine::Run(&full.doc), 0);
    EXPECT_EQ(PlayedOf(full.N(200, 0)), (Played{4, 0, 0}));

    EngineTestSong over(OneNotePerMeasure(201), false);
    // With 201 measures the engine stops after the 200th and returns 2. It leaves the extra
    // measure unplaced, but its notes are still sorted and numbered.
    EXPECT_EQ(FingeringEngine::Run(&over.doc), 2);
    EXPECT_EQ(PlayedOf(over.N(200, 0)), (Played{4, 0, 0}));
    EXPECT_EQ(PlayedOf(over.N(201, 0)), kUnplaced);
    // Ordinals run across the whole song, so the 201st note is ordinal 200.
    EXPECT_EQ(over.N(201, 0)->nOrdinal, 200);  // prepared all the same
}

TEST(FingeringEngine, SmallSongsEndAsTheRulesGive)
{
    struct Case {
        const char* pszWhy;
        const char* pszSong;
        // Each entry is string index, fret and finger. kUnplaced stands for a note left off the
        // neck.
        std::vector<Played> expected;  // measure 1 in the prepared order
        // The code is 1 when some note could not be placed.
        int nResult;
    };
    // In the second case, pitch 80 would need fret 21 on string index 1 (80 − 59), past fret 19.
    // Only string 0 remains for both notes, so 83 is left unplaced.
    const Case cases[] = {
        {"a chord shifted down onto the nut rings its top note open instead of dragging the hand up",
         "note 62 start=0 dur=72\nnote 69 start=0 dur=72\nnote 57 start=72 dur=72\nnote 64 start=72 dur=72",
         {{1, 3, 1}, {0, 5, 3}, {2, 2, 1}, {0, 0, 0}}, 0},
        {"two notes only the first string reaches: one of them cannot be played",
         "note 80 start=0 dur=72\nnote 83 start=0 dur=72", {{0, 16, 4}, kUnplaced}, 1},
        {"two notes only the sixth string reaches", "note 43 start=0 dur=72\nnote 44 start=0 dur=72",
         {{5, 3, 3}, kUnplaced}, 1},
    };
    for (const Case& c : cases) {
        // Each case supplies only note lines; the measure header is prefixed here.
        EngineTestSong song(std::string("measure 4/4\n") + c.pszSong + "\n", false);
        EXPECT_EQ(FingeringEngine::Run(&song.doc), c.nResult) << c.pszWhy;
        EXPECT_EQ(SongFingering(song.doc), c.expected) << c.pszWhy;
    }
}

// Rules alone, on songs where a rule once went around the checks every placement passes.
TEST(FingeringEngine, RulesKeepTheirChecksOnSongsThatOnceEscapedThem)
{
    struct Case {
        const char* pszWhy;
        const char* pszSong;
        std::vector<Played> expected;  // measure 1 in the prepared order
    };
    // In the first case, string=6 is index 5. Pitch 76 is far out of that string's reach, so the
    // note keeps its fixed string but gets fret -1 and no finger. The other five notes still each
    // take a string.
    const Case cases[] = {
        {"a six-note chord with one note fixed to a string that cannot sound it: the others still spread "
         "over the neck, however wide",
         "note 60 start=0 dur=72\nnote 63 start=0 dur=72\nnote 72 start=0 dur=72\nnote 73 start=0 dur=72\n"
         "note 76 start=0 dur=72 string=6\nnote 83 start=0 dur=72",
         {{3, 10, 4}, {4, 18, 3}, {1, 13, 2}, {2, 18, 1}, {5, -1, -1}, {0, 19, -1}}},
        {"an earlier identical note fixed open (finger 0) on a string where its pitch is stopped lends "
         "no finger 0 to a stopped note",
         "note 66 start=0 dur=72 string=4 finger=0\nnote 66 start=144 dur=72", {{3, 16, 0}, {3, 16, 4}}},
    };
    for (const Case& c : cases) {
        EngineTestSong song(std::string("measure 4/4\n") + c.pszSong + "\n", false);
        FingeringEngine::RunOptions rulesOnly;
        // Turning off the repair pass checks what the rules alone produce. The result code is not
        // compared.
        rulesOnly.bRepair = false;
        FingeringEngine::Run(&song.doc, rulesOnly);
        EXPECT_EQ(SongFingering(song.doc), c.expected) << c.pszWhy;
    }
}

void LoadSample(CSong& doc)
{
    // MIRVANTA_SOURCE_DIR is a string literal pasted before the relative path, so the file is read
    // from the source tree.
    std::ifstream in(MIRVANTA_SOURCE_DIR "/res/sample_song.txt");
    std::string error;
    // ParseSongText also reports a tempo, which this helper discards.
    int nTempo = 0;
    ASSERT_TRUE(ParseSongText(in, doc, nTempo, &error)) << error;
}

// The first song every user plays: arranged so that every note has a finger and one hand can
// play every set of notes sounding together.
TEST(FingeringEngine, SampleIsFullyFingeredAndPlayable)
{
    EngineTestSong sample("", false);
    LoadSample(sample.doc);
    Fingering::RepairStats stats;
    FingeringEngine::RunOptions options;
    // The engine fills these counts during repair; the test reads nUnfingeredNotes afterwards.
    options.pRepairStats = &stats;
    EXPECT_EQ(FingeringEngine::Run(&sample.doc, options), 0);
    EXPECT_EQ(stats.nUnfingeredNotes, 0);
    const Fingering::HandFigures figures = Fingering::CountHandFigures(sample.doc);
    // Requiring at least one pair of notes keeps the zero counts below from passing on an empty
    // song.
    EXPECT_GT(figures.nPairs, 0);
    EXPECT_EQ(figures.nStringClashes, 0);
    EXPECT_EQ(figures.nOneFingerTwoFrets, 0);
    EXPECT_EQ(figures.nStretch, 0);
}

TEST(FingeringEngine, SampleAndGeneratedSongsAreSoundAndRepeatable)
{
    EngineTestSong sample("", false);
    LoadSample(sample.doc);
    const int nSample = FingeringEngine::Run(&sample.doc);
    // The sample may leave at most one note unplaced, and never hits the measure limit.
    EXPECT_LE(nSample, 1);
    ExpectSoundFingering(sample.doc, "sample");
    const std::vector<Played> first = SongFingering(sample.doc);
    // Running again on an already fingered song must give the same code and the same fingering.
    EXPECT_EQ(FingeringEngine::Run(&sample.doc), nSample);
    EXPECT_EQ(SongFingering(sample.doc), first);

    // This covers 200 generated songs: seeds 1 to 100, once plain and once varied.
    for (bool bVaried : {false, true})
        for (unsigned nSeed = 1; nSeed <= 100; ++nSeed) {
            const std::string what = (bVaried ? "varied seed " : "seed ") + std::to_string(nSeed);
            CSong doc;
            GenerateSong(doc, nSeed, 24, 12, bVaried);
            const int nResult = FingeringEngine::Run(&doc);
            EXPECT_LE(nResult, 1);
            ExpectSoundFingering(doc, what);
            const std::vector<Played> once = SongFingering(doc);
            // Only the fingering of the second run is compared, not its result code.
            FingeringEngine::Run(&doc);
            EXPECT_EQ(SongFingering(doc), once) << what;
        }
}

TEST(FingeringEngine, SurvivesHostileSongs)
{
    std::string crowded = "measure 4/4\n";
    // With i below 250, i % 288 is just i. This gives 250 onsets one tick apart, pitches cycling
    // 45 to 74, each lasting 9 ticks, so about nine notes overlap at every onset.
    for (int i = 0; i < 250; ++i) crowded += "note " + std::to_string(45 + i % 30) + " start=" + std::to_string(i % 288) + " dur=9\n";
    std::string seven = "measure 4/4\n";
    // Seven simultaneous notes, one more than there are strings.
    for (int p : {40, 45, 50, 55, 59, 64, 69}) seven += "note " + std::to_string(p) + " start=0 dur=72\n";
    struct Case {
        const char* pszName;
        std::string text;
    };
    // substr(12) drops the "measure 4/4\n" header, so the third case holds the seven notes twice,
    // all at onset 0.
    const Case cases[] = {
        {"empty measures", "measure 4/4\nmeasure 3/4\nnote 60 start=0 dur=72\nmeasure 4/4\n"},
        {"250 notes in one measure", crowded},
        {"seven notes at once", seven + seven.substr(12)},
        {"pitches off the fingerboard", "measure 4/4\nnote 0 start=0 dur=72\nnote 127 start=0 dur=72\n"
                                        "note -5 start=72 dur=72\nnote 84 start=72 dur=72 finger=4\n"},
        {"contradictory fixed values", "measure 4/4\nnote 61 start=0 dur=72 finger=0\n"
                                       "note 64 start=0 dur=72 string=1 finger=3\nnote 60 start=0 dur=72 string=6\n"
                                       "note 62 start=72 dur=72 string=9 finger=7 pos=40\n"
                                       "note 62 start=72 dur=72 string=2 pos=-3\nnote 67 start=144 dur=0 finger=-4\n"
                                       "note 55 start=144 dur=72 string=3\nnote 55 start=144 dur=72 string=3\n"},
        {"slurs and slides across measures", "measure 4/4\nnote 60 start=0 dur=72 slur=1 slide=2\n"
                                             "note 62 start=72 dur=72 slur=1 slide=2\nmeasure 4/4\n"
                                             "note 64 start=0 dur=72 slur=-1 slide=-2\nnote 40 start=0 dur=72 slide=-2\n"},
    };
    for (const Case& c : cases) {
        EngineTestSong song(c.text, false);
        const int nResult = FingeringEngine::Run(&song.doc);
        // None of these songs reaches the measure limit, so 2 never appears.
        EXPECT_TRUE(nResult == 0 || nResult == 1) << c.pszName;
        const std::vector<Played> once = SongFingering(song.doc);
        FingeringEngine::Run(&song.doc);
        EXPECT_EQ(SongFingering(song.doc), once) << c.pszName;
        for (const Played& p : once) {
            // Even for pitches off the fingerboard or out-of-range fixed values, a note is either
            // unplaced (-1) or within frets 0 to 19.
            EXPECT_TRUE(p.nFret == -1 || (p.nFret >= 0 && p.nFret <= 19)) << c.pszName;
        }
    }
}

TEST(FingeringEngine, NumbersAtTheLimitsOfIntPlayLikeMerelyImpossibleOnes)
{
    // A song file may hold any number. Each song is fingered twice: with values at the limits of
    // int, and with tame values that stand in the same order; nothing may overflow (a sanitizer
    // build stops at the first overflow) and both must come out alike.
    struct Case {
        const char* pszWhy;
        const char* pszSong;  // up to three %d, filled from either row of values
        // Unused slots are zero-initialised, and snprintf ignores arguments beyond the format's %d
        // count.
        int nLimit[3];
        int nTame[3];
    };
    // In the wrap case, pitch −2147483643 minus tuning 2147483637 is −4294967280, which taken
    // modulo 2³² would be 16. It must still play like the tame −1000 − 1000 = −2000, which no
    // string reaches. Likewise 21474837 × 100 exceeds INT_MAX by 53.
    const Case cases[] = {
        {"measure numbers that overflow when made into slur keys",
         "measure 4/4 number=%d\nnote 60 start=0 dur=72 slur=1\nnote 62 start=72 dur=72 slur=1\n"
         "note 64 start=144 dur=72 slur=2\nmeasure 4/4 number=%d\nnote 65 start=0 dur=72 slur=-2\n"
         "note 67 start=72 dur=72 slur=1\nnote 69 start=144 dur=72 slur=1\n",
         {21474837, 21474838}, {7, 8}},
        {"the lowest measure numbers",
         "measure 4/4 number=%d\nnote 60 start=0 dur=72 slur=1\nmeasure 4/4 number=%d\n"
         "note 62 start=0 dur=72 slur=-1\nnote 64 start=72 dur=72 slide=3\n",
         {INT_MIN, INT_MIN + 1}, {-7, -6}},
        {"a string tuned far below every pitch",
         "tuning 64 59 55 50 45 %d\nmeasure 4/4\nnote 40 start=0 dur=72\nnote 45 start=0 dur=72\n"
         "note 64 start=72 dur=72\n",
         {-2147483600}, {-1000}},
        {"a string tuned far above every pitch",
         "tuning 64 %d 55 50 45 40\nmeasure 4/4\nnote 84 start=0 dur=72\nnote 60 start=0 dur=72\n"
         "note 59 start=72 dur=72\n",
         {2147483640}, {1000}},
        {"a pitch whose distance to a string wraps around to fret 16",
         "tuning 64 59 55 50 45 %d\nmeasure 4/4\nnote %d start=0 dur=72\nnote 43 start=0 dur=72\n",
         {2147483637, -2147483643}, {1000, -1000}},
        {"a note whose end lies past the limit still sounds over the next",
         "measure 4/4\nnote 80 start=%d dur=%d\nnote 83 start=%d dur=72\n",
         {2147483000, 2147483000, 2147483600}, {1000, 100000, 1600}},
        {"fixed fingers at the limits beside stopped notes",
         "measure 4/4\nnote 60 start=0 dur=72 string=3 finger=%d\nnote 64 start=0 dur=72 finger=2\n"
         "note 67 start=0 dur=72\nnote 62 start=72 dur=72 finger=%d\nnote 65 start=72 dur=72\n",
         {INT_MIN, INT_MAX}, {-1000, 1000}},
        {"fixed fingers at the limits in one chord",
         "measure 4/4\nnote 60 start=0 dur=72 string=3 finger=%d\nnote 65 start=0 dur=72\n"
         "note 69 start=0 dur=72 finger=%d\n",
         {INT_MIN, INT_MAX}, {-1000, 1000}},
        {"fixed fingers at the limits in a run",
         "measure 4/4\nnote 60 start=0 dur=36 finger=%d\nnote 64 start=36 dur=36 finger=%d\n"
         "note 67 start=72 dur=36 finger=2\n",
         {INT_MIN, INT_MAX}, {-1000, 1000}},
        {"pitches at the limits under one slur",
         "measure 4/4\nnote %d start=0 dur=72 slur=1\nnote %d start=72 dur=72 slur=1\n"
         "note 60 start=144 dur=72 slur=1\n",
         {INT_MAX, INT_MIN}, {1000, -1000}},
        {"two chords at opposite ends of the pitch range",
         "measure 4/4\nnote %d start=0 dur=72\nnote %d start=0 dur=72\nnote %d start=72 dur=72\n"
         "note 60 start=72 dur=72\n",
         {INT_MIN, INT_MIN + 1, INT_MAX}, {-1000, -999, 1000}},
        {"fixed strings at the limits",
         "measure 4/4\nnote 60 start=0 dur=72 string=%d\nnote 64 start=0 dur=72 string=%d\n"
         "note 67 start=0 dur=72\n",
         {INT_MIN, INT_MAX}, {-1000, 1000}},
        {"hand positions at the limits",
         "measure 4/4\nnote 60 start=0 dur=72 pos=%d\nnote 62 start=72 dur=72 pos=%d\n",
         {INT_MIN, INT_MAX}, {-1000, 1000}},
    };
    // A fixed finger or string outside its range is kept as given: it shows as kAsGiven, so only
    // what the engine worked out is compared.
    constexpr int kAsGiven = 99;
    // Fills the song text with one row of values, fingers it, and returns every note's placement
    // measure by measure. The result code goes out through nResult.
    auto finger = [](const char* pszSong, const int* pValues, int& nResult) {
        char text[512];
        // All three values are always passed; a format with fewer %d simply uses fewer.
        std::snprintf(text, sizeof text, pszSong, pValues[0], pValues[1], pValues[2]);
        EngineTestSong song(text, false);
        nResult = FingeringEngine::Run(&song.doc);
        std::vector<Played> out;
        for (const Measure* m = song.doc.m_pFirstMeasure; m; m = m->pNext)
            for (const Note* n = m->pFirstNote; n; n = n->pNext) {
                Played p = PlayedOf(n);
                // Fixed fingers outside -1 to 4 differ between the two rows (INT_MIN versus
                // -1000), so both are masked to kAsGiven before comparing.
                if (n->nUserFinger > 4 || n->nUserFinger < -1) p.nFinger = kAsGiven;
                if (n->nUserString > 6 || n->nUserString < -1) p.nString = kAsGiven;
                out.push_back(p);
            }
        return out;
    };
    for (const Case& c : cases) {
        int nLimitResult = 0, nTameResult = 0;
        // Both rows must yield the same placements in the same order, so extreme values change
        // nothing beyond their own masked fields.
        EXPECT_EQ(finger(c.pszSong, c.nLimit, nLimitResult), finger(c.pszSong, c.nTame, nTameResult)) << c.pszWhy;
        EXPECT_EQ(nLimitResult, nTameResult) << c.pszWhy;
    }
}
