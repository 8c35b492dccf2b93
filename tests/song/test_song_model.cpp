/*
 * Checks the song's measure list through its public operations: appending, detaching, copying and
 * inserting runs of measures, plus the measure length, overflow and group key helpers. Songs are
 * parsed from TellableMeasuresText, so measure k starts with pitch 60+k, or has no notes when k is
 * 1. Shape turns a chain into its first pitches and checks the prev, next and owner links along
 * the way, so each expectation is a short vector such as {0, 62, 63}. A detached or copied chain
 * no longer belongs to the song, so each test frees it with FreeChain.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "song/Song.h"
#include "song/SongText.h"
#include "tests/song/TellableMeasures.h"

namespace {

// A song of n measures that can be told apart.
void MakeSong(CSong& song, int n)
{
    // The tempo from the text is read into nTempo and then ignored.
    std::istringstream in(TellableMeasuresText(n));
    int nTempo = 0;
    ASSERT_TRUE(ParseSongText(in, song, nTempo));
}

// The first pitch of each measure (0 for an empty one) and checks that the links are consistent.
std::vector<int> Shape(const Measure* first)
{
    std::vector<int> out;
    const Measure* prev = nullptr;
    for (const Measure* m = first; m; prev = m, m = m->pNext) {
        // Each measure must point back to the one before it, and the first measure must point back
        // to null.
        EXPECT_EQ(m->pPrev, prev);
        const Note* last = nullptr;
        for (const Note* n = m->pFirstNote; n; last = n, n = n->pNext) {
            EXPECT_EQ(n->pMeasure, m);
            EXPECT_EQ(n->pPrev, last);
        }
        // The measure's last-note pointer must match the note that ends the walk, and must be null
        // when the measure is empty.
        EXPECT_EQ(m->pLastNote, last);
        out.push_back(m->pFirstNote ? m->pFirstNote->nPitch : 0);
    }
    return out;
}

std::vector<int> Numbers(const Measure* first)
{
    std::vector<int> out;
    // Renumbering is checked separately from Shape, which looks only at pitches.
    for (const Measure* m = first; m; m = m->pNext) out.push_back(m->nNumber);
    return out;
}

// Deletes every note of each measure before the measure itself, because the next pointers must be
// read before the memory is freed.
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

TEST(SongModel, AppendCopiesTheLastMeasuresSignatures)
{
    CSong song;
    song.m_pFirstMeasure->nBeats = 3;
    song.m_pFirstMeasure->nKeyType = 1;
    song.m_pFirstMeasure->nKeyCount = 2;
    // The new measure takes the last measure's signatures, so here it is 3/4 with the key fields 1
    // and 2. Its beat unit of 4 comes from the first measure's default.
    EXPECT_EQ(song.AppendMeasure(), 1);
    const Measure* m = song.m_pFirstMeasure->pNext;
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
    struct Case {
        int nMeasures, from, to;
        std::vector<int> left;      // first pitch per remaining measure
        std::vector<int> detached;  // first pitch per detached measure
    };
    // Each case starts from measures with first pitches {0, 62, 63, 64, 65}. For example, 2..3
    // takes out 62 and 63, which leaves {0, 64, 65}.
    const Case cases[] = {
        {5, 2, 3, {0, 64, 65}, {62, 63}},       // middle: the old 1, 4, 5 become 1, 2, 3
        {5, 1, 2, {63, 64, 65}, {0, 62}},       // the run starts the song
        {5, 4, 5, {0, 62, 63}, {64, 65}},       // the run ends the song
        {4, 1, 4, {0}, {0, 62, 63, 64}},        // the whole song: one fresh 4/4 measure remains
        {5, 3, 3, {0, 62, 64, 65}, {63}},
    };
    for (const Case& c : cases) {
        CSong song;
        MakeSong(song, c.nMeasures);
        song.m_pFirstMeasure->nBeats = 3;  // a fresh measure after a whole-song detach is 4/4 again
        Measure* chain = song.DetachMeasures(c.from, c.to);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(Shape(song.m_pFirstMeasure), c.left) << c.from << ".." << c.to;
        EXPECT_EQ(Shape(chain), c.detached) << c.from << ".." << c.to;
        std::vector<int> expectNumbers(c.left.size());
        // After a detach, the remaining measures must be numbered 1, 2, 3 and so on without gaps.
        for (size_t i = 0; i < expectNumbers.size(); ++i) expectNumbers[i] = static_cast<int>(i) + 1;
        EXPECT_EQ(Numbers(song.m_pFirstMeasure), expectNumbers);
        if (c.from == 1 && c.to == c.nMeasures) { EXPECT_EQ(song.m_pFirstMeasure->nBeats, 4); }
        EXPECT_EQ(chain->pPrev, nullptr);
        FreeChain(chain);
    }
}

TEST(SongModel, MissingOrReversedRangesChangeNothing)
{
    CSong song;
    MakeSong(song, 5);
    // Both a reversed range and a range that runs past the last measure return null and leave the
    // song as it was.
    EXPECT_EQ(song.DetachMeasures(3, 2), nullptr);
    EXPECT_EQ(song.DetachMeasures(4, 9), nullptr);
    EXPECT_EQ(song.CopyMeasures(7, 7), nullptr);
    EXPECT_EQ(song.CopyMeasures(3, 2), nullptr);
    EXPECT_EQ(Shape(song.m_pFirstMeasure), (std::vector<int>{0, 62, 63, 64, 65}));
    EXPECT_EQ(Numbers(song.m_pFirstMeasure), (std::vector<int>{1, 2, 3, 4, 5}));
    // Inserting a null chain returns 1, where a real insertion returns 0.
    EXPECT_EQ(song.InsertMeasuresBefore(nullptr, song.m_pFirstMeasure), 1);
}

TEST(SongModel, CopyIsDeepAndNumberedZeroUntilInserted)
{
    CSong song;
    MakeSong(song, 3);
    song.m_pFirstMeasure->pNext->pFirstNote->nFret = 7;  // computed fields are copied too
    Measure* copy = song.CopyMeasures(1, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Shape(copy), (std::vector<int>{0, 62}));
    // Copies keep the number 0 until they are inserted into a song, which then numbers them.
    EXPECT_EQ(Numbers(copy), (std::vector<int>{0, 0}));
    EXPECT_EQ(copy->pFirstNote, nullptr);
    const Note* copied = copy->pNext->pFirstNote;
    EXPECT_NE(copied, song.m_pFirstMeasure->pNext->pFirstNote);
    EXPECT_EQ(copied->nFret, 7);
    EXPECT_EQ(copy->pNext->pNext, nullptr);

    // Inserted before the first measure, the copy becomes the start of the song.
    EXPECT_EQ(song.InsertMeasuresBefore(copy, song.m_pFirstMeasure), 0);
    EXPECT_EQ(song.m_pFirstMeasure, copy);
    EXPECT_EQ(Shape(song.m_pFirstMeasure), (std::vector<int>{0, 62, 0, 62, 63}));
    EXPECT_EQ(Numbers(song.m_pFirstMeasure), (std::vector<int>{1, 2, 3, 4, 5}));

    // Inserted in the middle, numbering continues from the measure before.
    Measure* chain = song.DetachMeasures(5, 5);
    // Measure 5 holds pitch 63 after the first insertion, and it moves in front of measure 2. That
    // gives {0, 63, 62, 0, 62}.
    EXPECT_EQ(song.InsertMeasuresBefore(chain, song.FindMeasure(2)), 0);
    EXPECT_EQ(Shape(song.m_pFirstMeasure), (std::vector<int>{0, 63, 62, 0, 62}));
    EXPECT_EQ(Numbers(song.m_pFirstMeasure), (std::vector<int>{1, 2, 3, 4, 5}));
    // The notes come from the copied 62 measure (1 note), the 63 measure (2 notes) and the
    // original 62 measure (1 note).
    EXPECT_EQ(song.CountAllNotes(), 1 + 2 + 1);
}

TEST(SongModel, MeasureLengthDividesFirst)
{
    struct Case {
        int beats, unit, ticks;
    };
    // The expected ticks equal beats × (288 / unit). For example, 5/16 gives 288/16 = 18, times 5
    // = 90, and 6/8 gives 36 × 6 = 216. A beat unit of 0 must give 0.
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
    CSong song;
    std::istringstream in("measure 3/4\nnote 60 start=144 dur=72 y=130\nmeasure 3/4\nmeasure 3/4\n");
    int nTempo = 0;
    ASSERT_TRUE(ParseSongText(in, song, nTempo));
    Measure* second = song.FindMeasure(2);
    // A 3/4 measure is 216 ticks long, so a note at 144 with a duration of 72 ends exactly at the
    // bar line. With a duration of 73 it runs one tick past.
    EXPECT_EQ(PrevMeasureOverflows(second), 0);  // ends exactly at 216
    song.m_pFirstMeasure->pFirstNote->nDuration = 73;
    EXPECT_EQ(PrevMeasureOverflows(second), 1);
    EXPECT_EQ(PrevMeasureOverflows(song.m_pFirstMeasure), 0);
    // Measure 3 follows the empty measure 2, so no note can carry over into it.
    EXPECT_EQ(PrevMeasureOverflows(song.FindMeasure(3)), 0);
    EXPECT_EQ(PrevMeasureOverflows(nullptr), 0);
}

TEST(SongModel, GroupKeysCombineMeasureNumberAndGroup)
{
    CSong song;
    MakeSong(song, 3);
    // The key is measure number × 100 + group. Group -2 takes the previous measure's number, or
    // the first measure's own number, with group 2: 3 gives 304, -2 on measure 3 gives 202, and
    // group 0 gives -1.
    EXPECT_EQ(GroupKey(song.m_pFirstMeasure, -2), 102);  // the first measure continues itself
    EXPECT_EQ(GroupKey(song.FindMeasure(3), -2), 202);
    EXPECT_EQ(GroupKey(song.FindMeasure(3), 4), 304);
    EXPECT_EQ(GroupKey(song.FindMeasure(3), 0), -1);
}

