/*
 * Exercises CMirvantaDoc's song model: a doubly linked list of measures, each holding its own
 * doubly linked list of notes, built here from song text. The tests detach, copy and reinsert runs
 * of measures. They check that back-links, owning-measure pointers, numbering from 1 and the
 * current measure stay consistent. They also cover the defaults OnNewDocument restores, measure
 * lengths in ticks, overflow from a previous measure, the fingering reset, group keys and the
 * edit-state reset. Helpers turn a chain into plain vectors of first pitches and numbers, and the
 * test itself frees any chain taken out of the document.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "doc/MirvantaDoc.h"
#include "doc/SongText.h"
#include "playback/SongPlayer.h"

namespace {

// A song of n measures; measure k holds k-1 notes of pitch 60+k so measures can be told apart.
void MakeSong(CMirvantaDoc& doc, int n)
{
    std::ostringstream text;
    for (int k = 1; k <= n; ++k) {
        text << "measure 4/4\n";
        // Notes sit back to back in 72-tick steps, each 72 long. For k=4, measure 4 gets three
        // notes of pitch 64 at 0, 72 and 144, while measure 1 stays empty.
        for (int i = 1; i < k; ++i) text << "note " << 60 + k << " start=" << 72 * (i - 1) << " dur=72 y=100\n";
    }
    std::istringstream in(text.str());
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // parse failure and may report further failures.
    ASSERT_TRUE(ParseSongText(in, doc));
}

// The first pitch of each measure (0 for an empty one) and checks that the links are consistent.
std::vector<int> Shape(const Measure* first)
{
    std::vector<int> out;
    const Measure* prev = nullptr;
    // prev trails m, so each measure's pPrev is checked against the measure actually visited
    // before it; the first must have a null pPrev.
    for (const Measure* m = first; m; prev = m, m = m->pNext) {
        EXPECT_EQ(m->pPrev, prev);
        const Note* last = nullptr;
        // Notes get the same trailing check, plus a check that each points back at the measure
        // holding it; after the loop, last is the real tail, compared with pLastNote.
        for (const Note* n = m->pFirstNote; n; last = n, n = n->pNext) {
            EXPECT_EQ(n->pMeasure, m);
            EXPECT_EQ(n->pPrev, last);
        }
        EXPECT_EQ(m->pLastNote, last);
        // Because MakeSong gives measure k pitch 60+k and leaves measure 1 empty, a 5-measure song
        // reads {0, 62, 63, 64, 65}.
        out.push_back(m->pFirstNote ? m->pFirstNote->nPitch : 0);
    }
    return out;
}

std::vector<int> Numbers(const Measure* first)
{
    std::vector<int> out;
    for (const Measure* m = first; m; m = m->pNext) out.push_back(m->nNumber);
    return out;
}

// Frees a chain returned by DetachMeasures or CopyMeasures that no document holds any more: notes
// first, with each next pointer read before the delete.
void FreeChain(Measure* m)
{
    while (m) {
        Measure* next = m->pNext;
        for (Note* n = m->pFirstNote; n;) {
            Note* nn = n->pNext;
            delete n;
            n = nn;
        }
        delete m;
        m = next;
    }
}

}  // namespace

TEST(SongModel, ANewDocumentHoldsOneEmptyFourFourMeasureAndTheDefaults)
{
    CMirvantaDoc doc;
    // The second pass checks that OnNewDocument brings back every value changed at the end of the
    // first pass.
    for (int pass = 0; pass < 2; ++pass) {  // construction, then New after changes
        ASSERT_EQ(doc.CountMeasures(), 1);
        const Measure* m = doc.m_pFirstMeasure;
        EXPECT_EQ(m->nNumber, 1);
        EXPECT_EQ(m->nBeats, 4);
        EXPECT_EQ(m->nBeatUnit, 4);
        EXPECT_EQ(m->nKeyType, 0);
        EXPECT_EQ(m->nKeyCount, 0);
        EXPECT_EQ(m->pFirstNote, nullptr);
        EXPECT_EQ(doc.m_pCurMeasure, m);
        EXPECT_EQ(std::vector<int>(doc.m_nTuning, doc.m_nTuning + 6), (std::vector<int>{64, 59, 55, 50, 45, 40}));
        EXPECT_EQ(doc.m_nProgram, 24);
        EXPECT_EQ(doc.m_pPlayer->m_nTempo, 120);
        EXPECT_EQ(doc.m_nCapo, 0);
        EXPECT_EQ(doc.m_bFingeringDirty, 1);
        MakeSong(doc, 3);
        doc.m_nTuning[0] = 62;
        doc.m_nProgram = 40;
        doc.m_pPlayer->m_nTempo = 80;
        doc.m_nCapo = 2;
        g_nOctaveShift = 1;
        ASSERT_TRUE(doc.OnNewDocument());
    }
    EXPECT_EQ(g_nOctaveShift, 1);  // New keeps the octave shift
    // The shift is a global that outlives the document, so it is set back to 0 to keep later tests
    // from inheriting 1.
    g_nOctaveShift = 0;
}

TEST(SongModel, AppendCopiesTheLastMeasuresSignatures)
{
    CMirvantaDoc doc;
    // The only measure gets a non-default signature and key, so the appended measure can be seen
    // to copy them rather than start at 4/4 with no key.
    doc.m_pFirstMeasure->nBeats = 3;
    doc.m_pFirstMeasure->nKeyType = 1;
    doc.m_pFirstMeasure->nKeyCount = 2;
    EXPECT_EQ(doc.AppendMeasure(), 1);
    const Measure* m = doc.m_pFirstMeasure->pNext;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->nNumber, 2);
    EXPECT_EQ(m->nBeats, 3);
    EXPECT_EQ(m->nBeatUnit, 4);
    EXPECT_EQ(m->nKeyType, 1);
    EXPECT_EQ(m->nKeyCount, 2);
    EXPECT_EQ(m->pFirstNote, nullptr);
}

TEST(SongModel, DetachUnlinksAndRenumbers)
{
    // Measures are told apart by first pitch: from {0, 62, 63, 64, 65}, detaching 2..3 leaves {0,
    // 64, 65} and returns {62, 63}.
    struct Case {
        int nMeasures, from, to;
        std::vector<int> left;      // first pitch per remaining measure
        std::vector<int> detached;  // first pitch per detached measure
    };
    const Case cases[] = {
        {5, 2, 3, {0, 64, 65}, {62, 63}},       // middle: the old 1, 4, 5 become 1, 2, 3
        {5, 1, 2, {63, 64, 65}, {0, 62}},       // the run starts the song
        {5, 4, 5, {0, 62, 63}, {64, 65}},       // the run ends the song
        {4, 1, 4, {0}, {0, 62, 63, 64}},        // the whole song: one fresh 4/4 measure remains
        {5, 3, 3, {0, 62, 64, 65}, {63}},
    };
    for (const Case& c : cases) {
        CMirvantaDoc doc;
        MakeSong(doc, c.nMeasures);
        doc.m_pFirstMeasure->nBeats = 3;  // a fresh measure after a whole-song detach is 4/4 again
        Measure* chain = doc.DetachMeasures(c.from, c.to);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(Shape(doc.m_pFirstMeasure), c.left) << c.from << ".." << c.to;
        EXPECT_EQ(Shape(chain), c.detached) << c.from << ".." << c.to;
        // Whatever was removed, the remaining measures must be numbered 1, 2, 3 and so on, with no
        // gap.
        std::vector<int> expectNumbers(c.left.size());
        for (size_t i = 0; i < expectNumbers.size(); ++i) expectNumbers[i] = static_cast<int>(i) + 1;
        EXPECT_EQ(Numbers(doc.m_pFirstMeasure), expectNumbers);
        if (c.from == 1 && c.to == c.nMeasures) { EXPECT_EQ(doc.m_pFirstMeasure->nBeats, 4); }
        // The returned chain is cut loose at its head; a tail still linked onward would make Shape
        // run past the expected pitches.
        EXPECT_EQ(chain->pPrev, nullptr);
        // The current measure is always one of the song's.
        bool inSong = false;
        for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) inSong |= m == doc.m_pCurMeasure;
        EXPECT_TRUE(inSong);
        // The detached chain belongs to the test now and must be freed here.
        FreeChain(chain);
    }
}

TEST(SongModel, MissingOrReversedRangesChangeNothing)
{
    CMirvantaDoc doc;
    MakeSong(doc, 5);
    // A reversed range and a range running past the last measure both return null, and the checks
    // below show the song untouched.
    EXPECT_EQ(doc.DetachMeasures(3, 2), nullptr);
    EXPECT_EQ(doc.DetachMeasures(4, 9), nullptr);
    EXPECT_EQ(doc.CopyMeasures(7, 7), nullptr);
    EXPECT_EQ(doc.CopyMeasures(3, 2), nullptr);
    EXPECT_EQ(Shape(doc.m_pFirstMeasure), (std::vector<int>{0, 62, 63, 64, 65}));
    EXPECT_EQ(Numbers(doc.m_pFirstMeasure), (std::vector<int>{1, 2, 3, 4, 5}));
    // Inserting a null chain returns 1, whereas the real insertions in the next test return 0.
    EXPECT_EQ(doc.InsertMeasuresBefore(nullptr, doc.m_pFirstMeasure), 1);
}

TEST(SongModel, CopyIsDeepAndNumberedZeroUntilInserted)
{
    CMirvantaDoc doc;
    MakeSong(doc, 3);
    // nFret is a computed fingering field; setting it on measure 2's single note shows whether the
    // copy takes it over.
    doc.m_pFirstMeasure->pNext->pFirstNote->nFret = 7;  // computed fields are copied too
    Measure* copy = doc.CopyMeasures(1, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Shape(copy), (std::vector<int>{0, 62}));
    // Copied measures carry number 0 until InsertMeasuresBefore numbers them.
    EXPECT_EQ(Numbers(copy), (std::vector<int>{0, 0}));
    EXPECT_EQ(copy->pFirstNote, nullptr);
    const Note* copied = copy->pNext->pFirstNote;
    // A different address holding the same contents shows the note was duplicated, not shared.
    EXPECT_NE(copied, doc.m_pFirstMeasure->pNext->pFirstNote);
    EXPECT_EQ(copied->nFret, 7);
    EXPECT_EQ(copy->pNext->pNext, nullptr);

    // Inserted before the first measure, the copy becomes the start of the song.
    EXPECT_EQ(doc.InsertMeasuresBefore(copy, doc.m_pFirstMeasure), 0);
    // Inserting before the first measure moves the song's head to the copy, which the document now
    // holds.
    EXPECT_EQ(doc.m_pFirstMeasure, copy);
    EXPECT_EQ(Shape(doc.m_pFirstMeasure), (std::vector<int>{0, 62, 0, 62, 63}));
    EXPECT_EQ(Numbers(doc.m_pFirstMeasure), (std::vector<int>{1, 2, 3, 4, 5}));

    // Inserted in the middle, numbering continues from the measure before.
    Measure* chain = doc.DetachMeasures(5, 5);
    EXPECT_EQ(doc.InsertMeasuresBefore(chain, doc.FindMeasure(2)), 0);
    EXPECT_EQ(Shape(doc.m_pFirstMeasure), (std::vector<int>{0, 63, 62, 0, 62}));
    EXPECT_EQ(Numbers(doc.m_pFirstMeasure), (std::vector<int>{1, 2, 3, 4, 5}));
    // The five measures now hold 0, 2, 1, 0 and 1 notes.
    EXPECT_EQ(doc.CountAllNotes(), 1 + 2 + 1);
}

TEST(SongModel, MeasureLengthDividesFirst)
{
    struct Case {
        int beats, unit, ticks;
    };
    // A 4/4 measure is 288 ticks, so a quarter is 72. 6/8 gives 288 / 8 = 36 per beat, times 6 =
    // 216, and 5/16 gives 18 × 5 = 90. A zero beat unit is expected to yield 0.
    for (const Case& c : {Case{4, 4, 288}, Case{3, 4, 216}, Case{6, 8, 216}, Case{2, 2, 288}, Case{12, 8, 432},
                          Case{5, 16, 90}, Case{3, 0, 0}}) {
        Measure m{};
        m.nBeats = c.beats;
        m.nBeatUnit = c.unit;
        EXPECT_EQ(MeasureLength(&m), c.ticks) << c.beats << "/" << c.unit;
    }
}

TEST(SongModel, PrevMeasureOverflowsOnlyForANoteRunningPastThePreviousMeasure)
{
    CMirvantaDoc doc;
    // 3/4 makes the first measure 216 ticks long; its one note runs from 144 to 144 + 72 = 216.
    std::istringstream in("measure 3/4\nnote 60 start=144 dur=72 y=130\nmeasure 3/4\nmeasure 3/4\n");
    ASSERT_TRUE(ParseSongText(in, doc));
    Measure* second = doc.FindMeasure(2);
    EXPECT_EQ(PrevMeasureOverflows(second), 0);  // ends exactly at 216
    doc.m_pFirstMeasure->pFirstNote->nDuration = 73;
    // Duration 73 ends at 217, one tick past the measure, so measure 2 now reports an overflow.
    EXPECT_EQ(PrevMeasureOverflows(second), 1);
    // All give 0: the first measure has no previous one, measure 3's previous measure is empty,
    // and null is accepted.
    EXPECT_EQ(PrevMeasureOverflows(doc.m_pFirstMeasure), 0);
    EXPECT_EQ(PrevMeasureOverflows(doc.FindMeasure(3)), 0);
    EXPECT_EQ(PrevMeasureOverflows(nullptr), 0);
}

TEST(SongModel, ClearComputedFingeringKeepsOnlyWhatTheUserFixed)
{
    CMirvantaDoc doc;
    // Only the first note carries string and finger marks in the text; the second carries none.
    std::istringstream in("measure 4/4\nnote 60 dur=72 y=130 string=3 finger=2\nnote 62 start=72 dur=72 y=120\n");
    ASSERT_TRUE(ParseSongText(in, doc));
    Note* fixed = doc.m_pFirstMeasure->pFirstNote;
    Note* free = fixed->pNext;
    fixed->nString = 4;
    fixed->nFret = 1;
    fixed->nFinger = 1;
    free->nString = 1;
    free->nFret = 3;
    free->nFinger = 3;
    // The flag is cleared beforehand, so the 1 checked at the end must come from
    // ClearComputedFingering.
    doc.m_bFingeringDirty = 0;
    doc.ClearComputedFingering();
    // The values written above are dropped. The first note goes back to what its text marks fixed
    // and its fret to -1; the unmarked note loses all three.
    EXPECT_EQ((std::vector<int>{fixed->nString, fixed->nFret, fixed->nFinger}), (std::vector<int>{2, -1, 2}));
    EXPECT_EQ((std::vector<int>{free->nString, free->nFret, free->nFinger}), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(doc.m_bFingeringDirty, 1);
}

TEST(SongModel, GroupKeysCombineMeasureNumberAndGroup)
{
    CMirvantaDoc doc;
    MakeSong(doc, 3);
    // Expected keys are measure number × 100 + group, so measure 3 with group 4 gives 304. Group
    // -2 takes the previous measure with group 2: measure 3 gives 202, and the first measure uses
    // its own number, giving 102. Group 0 yields -1.
    EXPECT_EQ(GroupKey(doc.m_pFirstMeasure, -2), 102);  // the first measure continues itself
    EXPECT_EQ(GroupKey(doc.FindMeasure(3), -2), 202);
    EXPECT_EQ(GroupKey(doc.FindMeasure(3), 4), 304);
    EXPECT_EQ(GroupKey(doc.FindMeasure(3), 0), -1);
}

TEST(SongModel, ResetEditStateKeepsAccidentalAndOctave)
{
    CMirvantaDoc doc;
    // Every field is set away from its reset value, so the checks show which ones the reset
    // touches.
    doc.m_nLengthSum = 36;
    doc.m_nNoteLength = 24;
    doc.m_bTriplet = 1;
    doc.m_nAccidental = -1;
    doc.m_bPlaying = 1;
    doc.m_bFingeringValid = 1;
    doc.m_pPlayer->m_bRangeMode = 1;
    doc.m_pPlayer->m_nRangeStart = 3;
    doc.m_pPlayer->m_nRangeEnd = 4;
    doc.ResetEditState();
    // The length sum and note length return to 72 and the flags to 0, the fingering is marked
    // dirty, and the accidental set above stays -1.
    EXPECT_EQ((std::vector<int>{doc.m_nLengthSum, doc.m_nNoteLength, doc.m_bTriplet, doc.m_bPlaying,
                                doc.m_bFingeringValid, doc.m_bFingeringDirty, doc.m_nAccidental}),
              (std::vector<int>{72, 72, 0, 0, 0, 1, -1}));
    // The player leaves range mode, and its range start and end both become 1.
    EXPECT_EQ((std::vector<int>{doc.m_pPlayer->m_bRangeMode, doc.m_pPlayer->m_nRangeStart, doc.m_pPlayer->m_nRangeEnd}),
              (std::vector<int>{0, 1, 1}));
}
