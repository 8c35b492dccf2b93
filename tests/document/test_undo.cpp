// Undo and redo of song changes: every change through the document's door is one step, undo
// restores the song byte for byte, and the modified flag follows the saved file.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/MirvantaDoc.h"
#include "document/UndoHistory.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/Resources.h"
#include "playback/SongPlayer.h"
#include "res/Resources.h"
#include "tests/document/SongBytes.h"

namespace {

void Load(CMirvantaDoc& doc, const std::string& text)
{
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(LoadSongText(in, doc, &error)) << error;
}

int Position(const CMirvantaDoc& doc)
{
    int i = 1;
    for (const Measure* m = doc.m_pFirstMeasure; m != doc.CurrentMeasure(); m = m->pNext) ++i;
    return i;
}

// Edits of every kind the program makes through the document, chosen at random; some are refused
// and change nothing, which is part of what is tested.
class RandomEditor {
public:
    RandomEditor(CMirvantaDoc& doc, unsigned seed) : m_doc(doc), m_rng(seed) {}

    // True when the song changed.
    bool Edit()
    {
        switch (Pick(10)) {
        case 0:
            m_doc.SetCurrentMeasure(m_doc.FindMeasure(1 + Pick(m_doc.CountMeasures())));
            return false;
        case 1:
            if (Pick(4) != 0) return false;
            m_doc.AppendMeasureAtEnd();
            return true;
        case 2:
            m_doc.Transport().Player().SetTempo(40 + Pick(160));
            m_doc.SongChanged(kHintSettings, FALSE);
            return true;
        case 3:
        case 4:
            if (Note* n = AnyNote()) return m_doc.DeleteNote(n) == 0;
            return false;
        case 5:
        case 6: return Link();
        default: return Insert();
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    Note* AnyNote()
    {
        const int n = CountNotes(m_doc.CurrentMeasure());
        if (n == 0) return nullptr;
        Note* p = m_doc.CurrentMeasure()->pFirstNote;
        for (int k = Pick(n); k > 0; --k) p = p->pNext;
        return p;
    }

    bool Insert()
    {
        static const int kLengths[] = {9, 18, 36, 72, 144, 24, 12, 3};
        static const Accidental kAccidentals[] = {Accidental::None, Accidental::Sharp, Accidental::Flat,
                                                  Accidental::Natural};
        m_doc.SetInputAccidental(kAccidentals[Pick(4)]);
        const int len = MeasureLength(m_doc.CurrentMeasure());
        return m_doc.InsertNote(9 * Pick(len / 9 + 1), 10 * Pick(31), kLengths[Pick(8)]) != nullptr;
    }

    // A note and one that starts where it ends, in its measure or on the next downbeat.
    bool Link()
    {
        Note* a = AnyNote();
        if (!a) return false;
        const int nEnd = a->nStart + a->nDuration;
        const Measure* m = a->pMeasure;
        const Measure* where = nEnd == MeasureLength(m) ? m->pNext : m;
        const int nAt = where == m ? nEnd : 0;
        for (Note* b = where ? where->pFirstNote : nullptr; b; b = b->pNext)
            if (b->nStart == nAt) return (Pick(3) == 0 ? m_doc.UnlinkNotes(a, b) : m_doc.LinkNotes(a, b, Pick(2) ? LinkKind::Slide : LinkKind::Slur)) == 0;
        return false;
    }

    CMirvantaDoc& m_doc;
    std::mt19937 m_rng;
};

// A view recording what the document tells it.
struct HintView : CDocViewLink {
    CWndBase* GetParentFrameWnd() const override { return nullptr; }
    void OnDocumentChanged(LPARAM lHint) override { hints.push_back(lHint); }
    std::vector<LPARAM> hints;
};

}  // namespace

TEST(Undo, UndoingEverythingGivesTheOpenedFileAndRedoingEverythingTheEditedOne)
{
    const Bytes sample = SampleBytes();
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        CMirvantaDoc doc;
        ASSERT_TRUE(doc.LoadSongBytes(sample.data(), sample.size()));
        RandomEditor editor(doc, seed);
        std::mt19937 rng(seed);
        for (int nEdits = 0; nEdits < 200;) {
            // Now and then the user steps back and goes on from there.
            if (nEdits % 23 == 22)
                for (int k = static_cast<int>(rng() % 4); k > 0; --k) doc.Undo();
            nEdits += editor.Edit() ? 1 : 0;
        }
        const Bytes edited = Store(doc);
        ASSERT_NE(edited, sample);
        while (doc.Undo()) {}
        EXPECT_EQ(Store(doc), sample);
        EXPECT_FALSE(doc.IsModified());
        while (doc.Redo()) {}
        EXPECT_EQ(Store(doc), edited);
    }
}

TEST(Undo, TheModifiedFlagIsClearExactlyAtTheSavedState)
{
    const std::string path = ::testing::TempDir() + "mirvanta-undo-saved.mvn";
    CMirvantaDoc doc;
    Load(doc, "measure 4/4\n");
    doc.InsertNote(0, 100, 72);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.Redo();
    EXPECT_TRUE(doc.IsModified());

    // Saved after one note: that state is now the clean one.
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.InsertNote(72, 100, 72);
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    doc.Redo();
    EXPECT_FALSE(doc.IsModified());

    // Going back past the saved state and changing something else loses the way back to it.
    doc.Undo();
    doc.InsertNote(144, 100, 72);
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    doc.Redo();
    EXPECT_TRUE(doc.IsModified());
    std::filesystem::remove(path);
}

TEST(Undo, AChangeThatDoesNotMarkTheSongLeavesTheFlagAloneBothWays)
{
    CMirvantaDoc doc;
    Load(doc, "measure 4/4\nnote 60 dur=72 y=130\n");
    doc.AppendMeasureAtEnd();
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.CountMeasures(), 1);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.CountMeasures(), 2);
    EXPECT_FALSE(doc.IsModified());

    // The tempo is part of the song: a change of it is undone too.
    doc.Transport().Player().SetTempo(60);
    doc.SongChanged(kHintSettings, FALSE);
    doc.Undo();
    EXPECT_EQ(doc.Transport().Player().Tempo(), 120);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Undo, ASongThatWasNeverSavedStaysModified)
{
    // As a song kept from a crash is offered again: opened, then marked as unsaved.
    CMirvantaDoc doc;
    Load(doc, "measure 4/4\n");
    doc.SetModifiedFlag(TRUE);
    doc.InsertNote(0, 100, 72);
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
}

TEST(Undo, NewAndOpenForgetTheHistory)
{
    const std::string path = ::testing::TempDir() + "mirvanta-undo-open.mvn";
    CMirvantaDoc doc;
    doc.InsertNote(0, 100, 72);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.InsertNote(72, 100, 72);
    doc.Undo();
    ASSERT_TRUE(doc.CanUndo() && doc.CanRedo());
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());

    doc.InsertNote(144, 100, 72);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.CanUndo());
    std::filesystem::remove(path);
}

TEST(Undo, UndoShowsTheMeasureTheChangeWasMadeInAndTellsTheViews)
{
    CMirvantaDoc doc;
    Load(doc, "measure 4/4\nmeasure 4/4\nmeasure 4/4\n");
    HintView view;
    doc.AddView(&view);
    doc.SetCurrentMeasure(doc.FindMeasure(3));
    doc.InsertNote(0, 100, 72);
    doc.SetCurrentMeasure(doc.FindMeasure(1));
    view.hints.clear();
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Position(doc), 3);
    EXPECT_EQ(view.hints, (std::vector<LPARAM>{kHintSong}));
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);

    // Undoing an appended last measure shows the measure that is now last.
    doc.AppendMeasureAtEnd();
    ASSERT_EQ(Position(doc), 4);
    doc.Undo();
    EXPECT_EQ(doc.CountMeasures(), 3);
    EXPECT_EQ(Position(doc), 3);
    doc.RemoveView(&view);
}

TEST(Undo, NothingIsUndoneWhileASongPlays)
{
    CMirvantaDoc doc;
    doc.InsertNote(0, 100, 72);
    doc.Transport().SetPlaying(true);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.Undo());
    EXPECT_NE(doc.m_pFirstMeasure->pFirstNote, nullptr);
    doc.Transport().SetPlaying(false);
    EXPECT_TRUE(doc.Undo());
    doc.Transport().SetPlaying(true);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_FALSE(doc.Redo());
}

TEST(Undo, PastItsBudgetTheHistoryForgetsItsOldestSteps)
{
    // States of 1 MB that differ in every byte: each step keeps 2 MB.
    constexpr std::size_t kStateBytes = std::size_t{1} << 20;
    CUndoHistory history;
    history.Reset(Bytes(kStateBytes, 0));
    for (int i = 1; i <= 40; ++i) history.Record(Bytes(kStateBytes, static_cast<BYTE>(i)), i, true, i == 1);
    EXPECT_LE(history.MemoryBytes(), CUndoHistory::kBudgetBytes);
    int nUndone = 0;
    CUndoHistory::Landing at{};
    while (history.CanUndo()) {
        at = history.Undo(false);
        ++nUndone;
    }
    EXPECT_GT(nUndone, 5);
    EXPECT_LT(nUndone, 40);
    // The oldest state kept, whole; the saved one (the first) is gone, so the song stays modified.
    EXPECT_EQ(*at.pState, Bytes(kStateBytes, static_cast<BYTE>(40 - nUndone)));
    EXPECT_TRUE(at.bModified);
    while (history.CanRedo()) at = history.Redo(false);
    EXPECT_EQ(*at.pState, Bytes(kStateBytes, 40));
    EXPECT_EQ(at.nMeasureIndex, 40);
}
