// The document around the song: a new document's defaults, the editor's state, and the current
// measure that list changes keep inside the song.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "document/MirvantaDoc.h"
#include "playback/SongPlayer.h"
#include "tests/song/TellableMeasures.h"

namespace {

// A song of n measures that can be told apart.
void MakeSong(CMirvantaDoc& doc, int n)
{
    // The text gives each measure a distinct first pitch; the detach cases below expect 63, 64 and
    // 65 for measures 3, 4 and 5.
    std::istringstream in(TellableMeasuresText(n));
    ASSERT_TRUE(LoadSongText(in, doc));
}

// A view recording what the document tells it.
struct HintView : CDocViewLink {
    // Returns no frame; these tests look only at the hints.
    CWndBase* GetParentFrameWnd() const override { return nullptr; }
    // Each call appends its hint, so a test can check both which hints arrived and how many.
    void OnDocumentChanged(LPARAM lHint) override { hints.push_back(lHint); }
    std::vector<LPARAM> hints;
};

// Frees a detached chain by handing it to a CSong: the owner's own song is freed first, then the
// chain becomes its measure list before the owner goes out of scope.
void FreeChain(Measure* m)
{
    CSong owner;
    owner.FreeSong();
    owner.m_pFirstMeasure = m;
}

}  // namespace

TEST(Document, ANewDocumentHoldsOneEmptyFourFourMeasureAndTheDefaults)
{
    CMirvantaDoc doc;
    // The second pass checks that OnNewDocument restores everything changed at the end of the
    // first.
    for (int pass = 0; pass < 2; ++pass) {  // construction, then New after changes
        ASSERT_EQ(doc.CountMeasures(), 1);
        const Measure* m = doc.m_pFirstMeasure;
        EXPECT_EQ(m->nNumber, 1);
        EXPECT_EQ(m->nBeats, 4);
        EXPECT_EQ(m->nBeatUnit, 4);
        EXPECT_EQ(m->nKeyType, 0);
        EXPECT_EQ(m->nKeyCount, 0);
        EXPECT_EQ(m->pFirstNote, nullptr);
        EXPECT_EQ(doc.CurrentMeasure(), m);
        EXPECT_EQ(std::vector<int>(doc.m_nTuning, doc.m_nTuning + 6), (std::vector<int>{64, 59, 55, 50, 45, 40}));
        EXPECT_EQ(doc.m_nProgram, 24);
        EXPECT_EQ(doc.Transport().Player().Tempo(), 120);
        EXPECT_EQ(doc.m_nCapo, 0);
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
        MakeSong(doc, 3);
        doc.m_nTuning[0] = 62;
        doc.m_nProgram = 40;
        doc.Transport().Player().SetTempo(80);
        doc.m_nCapo = 2;
        g_nOctaveShift = 1;
        ASSERT_TRUE(doc.OnNewDocument());
    }
    EXPECT_EQ(g_nOctaveShift, 1);  // New keeps the octave shift
    // g_nOctaveShift is global and survives the document, so it is reset for later tests.
    g_nOctaveShift = 0;
}

TEST(Document, ClearComputedFingeringKeepsOnlyWhatTheUserFixed)
{
    CMirvantaDoc doc;
    std::istringstream in("measure 4/4\nnote 60 dur=72 y=130 string=3 finger=2\nnote 62 start=72 dur=72 y=120\n");
    ASSERT_TRUE(LoadSongText(in, doc));
    Note* fixed = doc.m_pFirstMeasure->pFirstNote;
    Note* free = fixed->pNext;
    fixed->nString = 4;
    fixed->nFret = 1;
    fixed->nFinger = 1;
    free->nString = 1;
    free->nFret = 3;
    free->nFinger = 3;
    // The fingering is marked fresh first, so the stale flag checked at the end can only come from
    // ClearComputedFingering.
    doc.Transport().SetFingeringStale(false);
    doc.ClearComputedFingering();
    EXPECT_EQ((std::vector<int>{fixed->nString, fixed->nFret, fixed->nFinger}), (std::vector<int>{2, -1, 2}));
    EXPECT_EQ((std::vector<int>{free->nString, free->nFret, free->nFinger}), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
}

TEST(Document, ResetEditStateKeepsAccidentalAndOctave)
{
    CMirvantaDoc doc;
    // Clearing, adding 36 and switching triplet on gives a sum of 36 with note length 12; the
    // reset must bring both back to 72 and triplet to 0.
    doc.ClearLength();
    doc.AddLength(36);
    doc.ToggleTriplet();
    ASSERT_EQ((std::vector<int>{doc.LengthSum(), doc.NoteLength(), doc.IsTriplet()}), (std::vector<int>{36, 12, 1}));
    doc.SetInputAccidental(Accidental::Flat);
    doc.Transport().SetPlaying(true);
    doc.Transport().SetFingeringComputed(true);
    // The 3..4 range is the player state the reset must undo; afterwards range mode is off, with
    // start and end at 1.
    ASSERT_EQ(doc.Transport().Player().SetRange(3, 4), 0);
    doc.ResetEditState();
    EXPECT_EQ((std::vector<int>{doc.LengthSum(), doc.NoteLength(), doc.IsTriplet(), doc.Transport().IsPlaying(),
                                doc.Transport().IsFingeringComputed(), doc.Transport().IsFingeringStale(), static_cast<int>(doc.InputAccidental())}),
              (std::vector<int>{72, 72, 0, 0, 0, 1, -1}));
    EXPECT_EQ((std::vector<int>{doc.Transport().Player().IsRangeMode(), doc.Transport().Player().RangeStart(), doc.Transport().Player().RangeEnd()}),
              (std::vector<int>{0, 1, 1}));
}

TEST(Document, DetachKeepsTheCurrentMeasureInsideTheSong)
{
    // If the current measure lies in the removed run, it moves to the measure right after the run,
    // else to the one before it, else to the fresh measure of an emptied song. Outside the run it
    // stays as it was.
    struct Case {
        int from, to, current;  // measures detached, and the current one before
        int expected;           // first pitch of the current measure after (0: an empty measure)
    };
    const Case cases[] = {
        {2, 3, 2, 64},  // the measure after the gap
        {4, 5, 5, 63},  // no measure after: the one before
        {1, 5, 3, 0},   // the whole song: the fresh measure
        {2, 3, 5, 65},  // outside the run: unchanged
    };
    for (const Case& c : cases) {
        CMirvantaDoc doc;
        MakeSong(doc, 5);
        doc.SetCurrentMeasure(doc.FindMeasure(c.current));
        Measure* chain = doc.DetachMeasures(c.from, c.to);
        ASSERT_NE(chain, nullptr);
        bool inSong = false;
        for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) inSong |= m == doc.CurrentMeasure();
        EXPECT_TRUE(inSong) << c.from << ".." << c.to;
        const Note* first = doc.CurrentMeasure()->pFirstNote;
        EXPECT_EQ(first ? first->nPitch : 0, c.expected) << c.from << ".." << c.to;
        // The detached chain no longer belongs to the document and must be freed here.
        FreeChain(chain);
    }
}

// Every change goes through the document: what it marks and what it tells the views.
TEST(Document, ChangesGoThroughTheDocumentWhichMarksAndTellsTheViews)
{
    CMirvantaDoc doc;
    MakeSong(doc, 3);
    HintView view;
    doc.AddView(&view);
    struct Step {
        const char* what;
        std::function<void()> change;
        LPARAM hint;
        BOOL modified;
        int currentMeasure;
    };
    const Step steps[] = {
        {"showing another measure changes nothing", [&] { doc.SetCurrentMeasure(doc.FindMeasure(3)); },
         kHintCurrentMeasure, FALSE, 3},
        {"an empty measure at the end is not worth saving", [&] { doc.AppendMeasureAtEnd(); }, kHintMeasureList,
         FALSE, 4},
        {"a missing measure shows the first", [&] { doc.SetCurrentMeasure(nullptr); }, kHintCurrentMeasure, FALSE, 1},
        {"a setting changed and kept out of the file", [&] { doc.SongChanged(kHintSettings, FALSE); },
         kHintSettings, FALSE, 1},
        {"a change the file keeps", [&] { doc.SongChanged(kHintMeasureContent); }, kHintMeasureContent, TRUE, 1},
    };
    // The steps share one document and depend on their order: the append makes measure 4 current,
    // and the next step's null falls back to measure 1.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The modified flag, stale flag and hints are reset before each step, so each expectation
        // reflects that step alone.
        doc.SetModifiedFlag(FALSE);
        doc.Transport().SetFingeringStale(false);
        view.hints.clear();
        s.change();
        EXPECT_EQ(view.hints, (std::vector<LPARAM>{s.hint}));
        EXPECT_EQ(doc.IsModified(), s.modified);
        // Only a current-measure change leaves the fingering fresh; every other hint marks it
        // stale, even a settings change kept out of the file.
        EXPECT_EQ(doc.Transport().IsFingeringStale(), s.hint == kHintCurrentMeasure ? 0 : 1);
        EXPECT_EQ(doc.CurrentMeasure()->nNumber, s.currentMeasure);
    }
    // Only the append added a measure to the three made at the start.
    EXPECT_EQ(doc.CountMeasures(), 4);
    // view is declared after doc and so is destroyed first; removing it here keeps the document
    // from holding a pointer to it.
    doc.RemoveView(&view);
}

TEST(Document, TempoAndInstrumentAreKeptByTheFileSoTheyMarkTheSongModified)
{
    const struct {
        const char* what;
        std::function<void(CMirvantaDoc&)> change;
    } cases[] = {
        {"tempo", [](CMirvantaDoc& doc) { doc.SetTempo(200); }},
        {"instrument", [](CMirvantaDoc& doc) { doc.SetInstrument(40, 0); }},
    };
    // Each case gets a fresh document, so undoing its single change must restore the unmodified
    // state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMirvantaDoc doc;
        MakeSong(doc, 2);
        doc.SetModifiedFlag(FALSE);
        doc.Transport().SetFingeringStale(false);
        c.change(doc);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(doc.Transport().IsFingeringStale());  // the fingering does not depend on them
        // Undoing the only change brings the document back to unmodified.
        ASSERT_TRUE(doc.Undo());
        EXPECT_FALSE(doc.IsModified());
    }
}
