// The note operations of the document: the pitch a row gets under key signature and accidentals,
// the order of a measure's notes, deleting with its groups, and slur and slide grouping.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "document/MirvantaDoc.h"

namespace {

// Short names so the case tables below fit on a line; kNone leaves a note to the key signature and
// to accidentals earlier in its measure, as the pitch cases show.
constexpr Accidental kSharp = Accidental::Sharp, kFlat = Accidental::Flat, kNatural = Accidental::Natural,
                     kNone = Accidental::None;
// Rows of the staff (nStaffY) and the natural pitch each sounds.
constexpr int kTopLineF = 100;   // F, MIDI 65
// Rows step 10 per staff step and grow downward, so the F seven steps below the top line sits at
// 100 + 70 = 170.
constexpr int kLowerF = 170;     // F an octave lower, MIDI 53
// Three steps above the top-line F: 100 - 30 = 70.
constexpr int kLineB = 70;       // B, MIDI 71
// One step below the top-line F; the songs below use the same scale, with C (60) at row 130 and D
// (62) at 120.
constexpr int kSpaceE = 110;     // E, MIDI 64

// A failure is reported with the loader's error text; being a gtest fatal assertion, it leaves
// only Load and not the test that called it.
void Load(CMirvantaDoc& doc, const std::string& text)
{
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(LoadSongText(in, doc, &error)) << error;
}

// The notes of measure nNumber in list order.
std::vector<Note*> Notes(const CMirvantaDoc& doc, int nNumber)
{
    std::vector<Note*> notes;
    // nNumber must name a measure the song has, since the result of FindMeasure is followed
    // directly; the walk follows pNext from pFirstNote, so the order is the list's own and not a
    // sort.
    for (Note* n = doc.FindMeasure(nNumber)->pFirstNote; n; n = n->pNext) notes.push_back(n);
    return notes;
}

// One kind's group values of the whole song, measures separated by '|': "1 1 0|-1".
std::string Groups(const CMirvantaDoc& doc, LinkKind kind)
{
    std::string s;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
        // '|' goes before every measure but the first, so an empty measure shows as nothing
        // between two bars, as in "0||0", and a song of one empty measure gives "".
        if (m != doc.m_pFirstMeasure) s += '|';
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            if (n != m->pFirstNote) s += ' ';
            // to_string prints the group value as decimal digits; in the cases a group crossing a
            // bar line is n in its first measure and -n in the next, and 0 is no group.
            s += std::to_string(kind == LinkKind::Slide ? n->chSlideGroup : n->chSlurGroup);
        }
    }
    return s;
}

}  // namespace

// Each case starts from a fresh document whose only measure carries the given key, places its
// notes one by one, then reads the pitches in list order. Worked cases: key 1 raises the top-line
// F from 65 to 66; a flat on it gives 65 and a second flat 64; sharps stay at 66, one above the
// natural. With key -1, B (71) sounds 70, a sharp gives 71 and a second one 72. The natural on the
// upper F does not reach the lower F, which keeps the key: 53 + 1 = 54.
TEST(NoteEditing, PitchesFollowKeyAndAccidentalsThroughTheMeasureOnStepAndOctave)
{
    // Start tick, row, and the accidental selected before that note is inserted.
    struct Placed {
        int start, y;
        Accidental acc;
    };
    // Each case gives a key signature, the notes as placed, and the pitches expected afterwards.
    const struct {
        const char* name;
        int key;
        std::vector<Placed> placed;  // in the order the user places them
        std::vector<int> pitches;    // in time order
    } cases[] = {
        {"the key's sharp", 1, {{0, kTopLineF, kNone}}, {66}},
        {"a natural holds for a later F", 1, {{0, kTopLineF, kNatural}, {72, kTopLineF, kNone}}, {65, 65}},
        {"placed later, earlier in time", 1, {{72, kTopLineF, kNone}, {0, kTopLineF, kNatural}}, {65, 65}},
        {"a flat on a sharpened F gives F", 1, {{0, kTopLineF, kFlat}}, {65}},
        {"a second flat goes one further", 1, {{0, kTopLineF, kFlat}, {72, kTopLineF, kFlat}}, {65, 64}},
        {"a sharp never goes past one", 1, {{0, kTopLineF, kSharp}, {72, kTopLineF, kSharp}}, {66, 66}},
        {"another octave keeps the key", 1, {{0, kTopLineF, kNatural}, {72, kLowerF, kNone}}, {65, 54}},
        {"no key: a sharp holds", 0, {{0, kLineB, kSharp}, {72, kLineB, kNone}}, {72, 72}},
        {"flat key: B flat", -1, {{0, kLineB, kNone}}, {70}},
        {"flat key: a sharp on B flat gives B", -1, {{0, kLineB, kSharp}, {72, kLineB, kSharp}}, {71, 72}},
        {"flat key: a natural", -1, {{0, kLineB, kNatural}, {72, kLineB, kNatural}}, {71, 71}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMirvantaDoc doc;
        // The key value counts sharps as positive and flats as negative, as the cases use it: 1
        // sharpens F, -1 flattens B.
        Load(doc, "measure 4/4 key=" + std::to_string(c.key) + "\n");
        for (const Placed& p : c.placed) {
            // The input accidental is document state read by the next InsertNote, so every
            // placement sets it, kNone included, to keep an earlier choice from carrying over.
            doc.SetInputAccidental(p.acc);
            // Duration 36 is half of the 72 ticks by which the second note starts later, so the
            // notes in a case never touch.
            doc.InsertNote(p.start, p.y, 36);
        }
        std::vector<int> pitches;
        // Pitches are read only after all placements, so a note placed later but earlier in time
        // must have changed the pitch of the note already there.
        for (const Note* n : Notes(doc, 1)) pitches.push_back(n->nPitch);
        EXPECT_EQ(pitches, c.pitches);
    }
}

TEST(NoteEditing, AChordIsOrderedByPitchOnceItsPitchesAreKnown)
{
    // E sharp sounds above F flat although its row is lower.
    CMirvantaDoc doc;
    // Top-line F with a flat sounds 64, while E one row lower with a sharp sounds 65, so pitch
    // order and row order disagree here.
    doc.SetInputAccidental(kFlat);
    doc.InsertNote(0, kTopLineF, 36);
    doc.SetInputAccidental(kSharp);
    doc.InsertNote(0, kSpaceE, 36);
    const std::vector<Note*> notes = Notes(doc, 1);
    ASSERT_EQ(notes.size(), 2u);
    // The flatted F comes first although its row (100) is the higher one, so this list is in pitch
    // order.
    EXPECT_EQ(notes[0]->nPitch, 64);
    EXPECT_EQ(notes[0]->nStaffY, kTopLineF);
    EXPECT_EQ(notes[1]->nPitch, 65);

    // The editor's own order: by start, the lower row first, equal notes as they were.
    Load(doc, "measure 4/4\nnote 60 start=72 y=130\nnote 62 start=0 y=120 ord=1\nnote 64 start=0 y=110\n"
              "note 62 start=0 y=120 ord=2\n");
    // SortMeasureNotes uses the editor's order, not pitch: by start, then the larger nStaffY (the
    // lower row) first, with equal notes kept in list order as ord 1 and 2 show; notes loaded
    // without ord read -1.
    doc.SortMeasureNotes(doc.m_pFirstMeasure);
    std::vector<std::pair<int, int>> order;
    for (const Note* n : Notes(doc, 1)) order.emplace_back(n->nStaffY, n->nOrdinal);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{120, 1}, {120, 2}, {110, -1}, {130, -1}}));
    const std::vector<Note*> sorted = Notes(doc, 1);
    // Sorting relinks the list, so the measure's pLastNote and the outer links of both ends must
    // follow the new order.
    EXPECT_EQ(sorted.back(), doc.m_pFirstMeasure->pLastNote);
    EXPECT_EQ(sorted.front()->pPrev, nullptr);
    EXPECT_EQ(sorted.back()->pNext, nullptr);
}

TEST(NoteEditing, AnInsertedNoteIsOneMarkedChangeWithNothingFixed)
{
    CMirvantaDoc doc;
    // The flag is cleared first so the check below shows that the insert itself marks the
    // fingering stale.
    doc.Transport().SetFingeringStale(false);
    doc.SetInputAccidental(kNatural);
    // Row 130 is C; with no key and a natural the pitch is 60, in the default document's current
    // measure.
    Note* n = doc.InsertNote(36, 130, 18);
    EXPECT_EQ(n->pMeasure, doc.CurrentMeasure());
    EXPECT_EQ(n->nAccidental, kNatural);
    EXPECT_EQ(n->nPitch, 60);
    // A fresh note has no slur group (0) and -1 in each of the user-set fields checked below.
    EXPECT_EQ(n->chSlurGroup, 0);
    EXPECT_EQ(n->chStaccato, -1);
    EXPECT_EQ(n->nUserFinger, -1);
    EXPECT_EQ(n->nUserString, -1);
    EXPECT_EQ(n->nHarmonic, -1);
    EXPECT_EQ(n->nReserved2, -1);
    EXPECT_EQ(n->bSelected, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
    // The insert is a single undo step: one Undo removes the note and leaves nothing more to undo.
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.m_pFirstMeasure->pFirstNote, nullptr);
    EXPECT_FALSE(doc.CanUndo());
}

// In these cases a group keeps its number only while two or more of its notes remain; a lone
// survivor drops to 0. When the note before the bar line goes, its continuation in the next
// measure becomes a group of that measure with a positive number, "2|-2 -2" turning into "|1 1".
TEST(NoteEditing, DeletingANoteDissolvesAGroupItLeavesAlone)
{
    const struct {
        const char* name;
        const char* song;
        int measure, index;  // the note deleted
        const char* slurs;   // afterwards
        const char* slides;
    } cases[] = {
        {"one of two", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slur=1\n", 1, 0, "0", "0"},
        {"one of three", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slur=1\n"
                         "note 64 start=72 dur=36 y=110 slur=1\n", 1, 1, "1 1", "0 0"},
        {"the first of a pair across the bar line", "measure 4/4\nnote 60 start=252 dur=36 y=130 slide=1\n"
                         "measure 4/4\nnote 62 dur=36 y=120 slide=-1\n", 1, 0, "|0", "|0"},
        {"the second of a pair across the bar line", "measure 4/4\nnote 60 start=252 dur=36 y=130 slur=2\n"
                         "measure 4/4\nnote 62 dur=36 y=120 slur=-2\n", 2, 0, "0|", "0|"},
        {"what went on past the bar line stays a group there", "measure 4/4\nnote 60 start=252 dur=36 y=130 slur=2\n"
                         "measure 4/4\nnote 62 dur=36 y=120 slur=-2\nnote 64 start=36 dur=36 y=110 slur=-2\n",
                         1, 0, "|1 1", "|0 0"},
        {"the only note", "measure 4/4\nnote 60 dur=36 y=130\n", 1, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMirvantaDoc doc;
        Load(doc, c.song);
        // Each deletion is made with the note's own measure current.
        doc.SetCurrentMeasure(doc.FindMeasure(c.measure));
        // DeleteNote returns 0 when the note is removed.
        EXPECT_EQ(doc.DeleteNote(Notes(doc, c.measure)[c.index]), 0);
        EXPECT_EQ(Groups(doc, LinkKind::Slur), c.slurs);
        EXPECT_EQ(Groups(doc, LinkKind::Slide), c.slides);
    }
    // An emptied measure has neither a first nor a last note.
    CMirvantaDoc doc;
    // cases[5] is the song with a single note; deleting it must clear both ends of the measure's
    // list.
    Load(doc, cases[5].song);
    doc.DeleteNote(doc.m_pFirstMeasure->pFirstNote);
    EXPECT_EQ(doc.m_pFirstMeasure->pFirstNote, nullptr);
    EXPECT_EQ(doc.m_pFirstMeasure->pLastNote, nullptr);
}

TEST(NoteEditing, ANoteMeetingAnotherOnItsRowIsRefusedAndRecordsNothing)
{
    CMirvantaDoc doc;
    // The first note covers ticks 0 to 72 on the top-line F row.
    ASSERT_NE(doc.InsertNote(0, kTopLineF, 72), nullptr);
    // The flag is cleared so the next check shows the refused insert marks nothing.
    doc.SetModifiedFlag(FALSE);
    // The second note would start at 36 on the same row, inside the first, so InsertNote returns
    // nullptr.
    EXPECT_EQ(doc.InsertNote(36, kTopLineF, 72), nullptr);
    EXPECT_EQ(Notes(doc, 1).size(), 1u);
    EXPECT_FALSE(doc.IsModified());
    // The one step to undo is the first note's.
    EXPECT_TRUE(doc.Undo());
    EXPECT_TRUE(Notes(doc, 1).empty());
    EXPECT_FALSE(doc.CanUndo());
}

TEST(NoteEditing, DeletingANaturalGivesTheLaterNoteItsKeyBack)
{
    CMirvantaDoc doc;
    Load(doc, "measure 4/4 key=1\n");
    doc.SetInputAccidental(kNatural);
    Note* natural = doc.InsertNote(0, kTopLineF, 36);
    doc.SetInputAccidental(kNone);
    // With the natural at tick 0 in force, this F sounds 65 instead of the key's 66.
    Note* later = doc.InsertNote(72, kTopLineF, 36);
    EXPECT_EQ(later->nPitch, 65);
    // Deleting the natural makes the document recompute the pitch of the later note, which the
    // test still reaches through the same pointer.
    doc.DeleteNote(natural);
    EXPECT_EQ(later->nPitch, 66);
}

// Two rows of one measure, or a measure's last beat and the next measure's first; the cases use
// these notes by (measure, index in list order).
TEST(NoteEditing, LinkingJoinsAdjacentNotesAcrossTheBarLineTooAndSaysWhyItWillNot)
{
    // A 4/4 measure holds 288 ticks: a note at 252 lasting 36 ends on the bar line and links to
    // tick 0 of the next measure, giving "1|-1"; one at 244 ends at 280 and is refused, as is a
    // gap from 36 to 45. A new group takes the lowest free number, 2 beside an existing 1. If only
    // b has a group, a takes its number; if both do, b's group takes a's, 1 becoming 3. A link
    // that would carry one group over two bar lines is refused with kLinkCannotRecord.
    const struct {
        const char* name;
        const char* song;
        // Notes a and b, each as a measure number and an index in list order.
        int ma, ia, mb, ib;
        LinkKind kind;
        int result;
        const char* groups;  // of the kind, afterwards
    } cases[] = {
        {"two free notes", "measure 4/4\nnote 60 dur=36 y=130\nnote 62 start=36 dur=36 y=120\n",
         1, 0, 1, 1, LinkKind::Slur, kLinkDone, "1 1"},
        {"a new group number", "measure 4/4\nnote 60 dur=36 y=130\nnote 62 start=36 dur=36 y=120\n"
                               "note 64 start=144 dur=36 y=110 slur=1\nnote 65 start=180 dur=36 y=100 slur=1\n",
         1, 0, 1, 1, LinkKind::Slur, kLinkDone, "2 2 1 1"},
        {"a slide leaves the slurs", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slur=1\n",
         1, 0, 1, 1, LinkKind::Slide, kLinkDone, "1 1"},
        {"a gap", "measure 4/4\nnote 60 dur=36 y=130\nnote 62 start=45 dur=36 y=120\n",
         1, 0, 1, 1, LinkKind::Slur, kLinkNotAdjacent, "0 0"},
        {"across the bar line", "measure 4/4\nnote 60 start=252 dur=36 y=130\nmeasure 4/4\nnote 62 dur=36 y=120\n",
         1, 0, 2, 0, LinkKind::Slur, kLinkDone, "1|-1"},
        {"ends at 280, not at the bar line", "measure 4/4\nnote 60 start=244 dur=36 y=130\nmeasure 4/4\nnote 62 dur=36 y=120\n",
         1, 0, 2, 0, LinkKind::Slur, kLinkNotAdjacent, "0|0"},
        {"the measure after the next", "measure 4/4\nnote 60 start=252 dur=36 y=130\nmeasure 4/4\nmeasure 4/4\n"
                                       "note 62 dur=36 y=120\n",
         1, 0, 3, 0, LinkKind::Slur, kLinkNotAdjacent, "0||0"},
        {"already one group", "measure 4/4\nnote 60 dur=36 y=130 slur=3\nnote 62 start=36 dur=36 y=120 slur=3\n",
         1, 0, 1, 1, LinkKind::Slur, kLinkAlreadyOneGroup, "3 3"},
        {"already one group across the bar line", "measure 4/4\nnote 60 start=252 dur=36 y=130 slur=1\nmeasure 4/4\n"
                                                  "note 62 dur=36 y=120 slur=-1\n",
         1, 0, 2, 0, LinkKind::Slur, kLinkAlreadyOneGroup, "1|-1"},
        {"a joins b's group", "measure 4/4\nnote 60 dur=36 y=130\nnote 62 start=36 dur=36 y=120 slur=2\n"
                              "note 64 start=72 dur=36 y=110 slur=2\n",
         1, 0, 1, 1, LinkKind::Slur, kLinkDone, "2 2 2"},
        {"b's group joins a's", "measure 4/4\nnote 60 dur=36 y=130 slur=3\nnote 62 start=36 dur=36 y=120 slur=1\n"
                                "note 64 start=72 dur=36 y=110 slur=1\n",
         1, 0, 1, 1, LinkKind::Slur, kLinkDone, "3 3 3"},
        {"b leaves a group from the measure before", "measure 4/4\nnote 59 start=252 dur=36 y=140 slur=1\n"
                                                     "note 60 start=252 dur=36 y=130\nmeasure 4/4\n"
                                                     "note 62 dur=36 y=120 slur=-1\nnote 64 start=36 dur=36 y=110 slur=-1\n",
         1, 1, 2, 0, LinkKind::Slur, kLinkDone, "1 2|-2 -2"},
        {"b's group and what it carries on into the next measure", "measure 4/4\nnote 60 dur=36 y=130 slur=1\n"
                                                                  "note 62 start=252 dur=36 y=120 slur=2\n"
                                                                  "note 64 start=216 dur=36 y=110 slur=1\nmeasure 4/4\n"
                                                                  "note 65 dur=36 y=100 slur=-2\n",
         1, 2, 1, 1, LinkKind::Slur, kLinkDone, "1 1 1|-1"},
        {"a group from the measure before cannot go on", "measure 4/4\nnote 60 start=252 dur=36 y=130 slur=1\n"
                                                         "measure 4/4\nnote 62 dur=288 y=120 slur=-1\nmeasure 4/4\n"
                                                         "note 64 dur=36 y=110\n",
         2, 0, 3, 0, LinkKind::Slur, kLinkCannotRecord, "1|-1|0"},
        {"nor take in a group that goes on", "measure 4/4\nnote 60 start=252 dur=36 y=130\nmeasure 4/4\n"
                                             "note 62 dur=288 y=120 slur=1\nmeasure 4/4\nnote 64 dur=36 y=110 slur=-1\n",
         1, 0, 2, 0, LinkKind::Slur, kLinkCannotRecord, "0|1|-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMirvantaDoc doc;
        Load(doc, c.song);
        // The notes are looked up before LinkNotes runs, so the indexes refer to the song as
        // loaded.
        EXPECT_EQ(doc.LinkNotes(Notes(doc, c.ma)[c.ia], Notes(doc, c.mb)[c.ib], c.kind), c.result);
        EXPECT_EQ(Groups(doc, c.kind), c.groups);
        // A refused link changes nothing: no step to undo, the song unmarked.
        EXPECT_EQ(doc.CanUndo(), c.result == kLinkDone);
        EXPECT_EQ(doc.IsModified(), c.result == kLinkDone);
    }
}

TEST(NoteEditing, UnlinkingSplitsAGroupBetweenTheTwoNotes)
{
    // Unlinking cuts the shared group between a and b: the part after the cut gets a new number (1
    // 1 1 1 to 1 1 2 2), a part left with one note drops to 0, and a part starting after the bar
    // line becomes a group of its own measure ("1 1|-1 -1" to "1 1|1 1"). A continuation past the
    // bar line goes with its part, -1 becoming -2. The slur is cut first when both kinds are
    // shared; -1 in one measure and 1 in the next share nothing, giving kLinkNoSharedGroup.
    const struct {
        const char* name;
        const char* song;
        int ma, ia, mb, ib;
        int result;
        const char* slurs;
        const char* slides;
    } cases[] = {
        {"the middle pair of four", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slur=1\n"
                                    "note 64 start=72 dur=36 y=110 slur=1\nnote 65 start=108 dur=36 y=100 slur=1\n",
         1, 1, 1, 2, kLinkDone, "1 1 2 2", "0 0 0 0"},
        {"a pair", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slur=1\n",
         1, 0, 1, 1, kLinkDone, "0 0", "0 0"},
        {"the first pair of three", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slur=1\n"
                                    "note 64 start=72 dur=36 y=110 slur=1\n",
         1, 0, 1, 1, kLinkDone, "0 1 1", "0 0 0"},
        {"the last pair of three", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slur=1\n"
                                   "note 64 start=72 dur=36 y=110 slur=1\n",
         1, 1, 1, 2, kLinkDone, "1 1 0", "0 0 0"},
        {"across the bar line, notes on both sides", "measure 4/4\nnote 60 start=216 dur=36 y=130 slur=1\n"
                                                    "note 62 start=252 dur=36 y=120 slur=1\nmeasure 4/4\n"
                                                    "note 64 dur=36 y=110 slur=-1\nnote 65 start=36 dur=36 y=100 slur=-1\n",
         1, 1, 2, 0, kLinkDone, "1 1|1 1", "0 0|0 0"},
        {"across the bar line, notes after only", "measure 4/4\nnote 62 start=252 dur=36 y=120 slur=1\nmeasure 4/4\n"
                                                 "note 64 dur=36 y=110 slur=-1\nnote 65 start=36 dur=36 y=100 slur=-1\n",
         1, 0, 2, 0, kLinkDone, "0|1 1", "0|0 0"},
        {"across the bar line, notes before only", "measure 4/4\nnote 60 start=216 dur=36 y=130 slur=1\n"
                                                  "note 62 start=252 dur=36 y=120 slur=1\nmeasure 4/4\n"
                                                  "note 64 dur=36 y=110 slur=-1\n",
         1, 1, 2, 0, kLinkDone, "1 1|0", "0 0|0"},
        {"the first pair of a group that goes on", "measure 4/4\nnote 60 dur=36 y=130 slur=1\n"
                                                       "note 62 start=36 dur=36 y=120 slur=1\n"
                                                       "note 64 start=72 dur=36 y=110 slur=1\n"
                                                       "note 65 start=108 dur=180 y=100 slur=1\nmeasure 4/4\n"
                                                       "note 67 dur=36 y=90 slur=-1\n",
         1, 0, 1, 1, kLinkDone, "0 1 1 1|-1", "0 0 0 0|0"},
        {"the middle of a group that goes on", "measure 4/4\nnote 60 dur=36 y=130 slur=1\n"
                                               "note 62 start=36 dur=36 y=120 slur=1\n"
                                               "note 64 start=72 dur=36 y=110 slur=1\n"
                                               "note 65 start=108 dur=180 y=100 slur=1\nmeasure 4/4\n"
                                               "note 67 dur=36 y=90 slur=-1\n",
         1, 1, 1, 2, kLinkDone, "1 1 2 2|-2", "0 0 0 0|0"},
        {"a slide when no slur is shared", "measure 4/4\nnote 60 dur=36 y=130 slur=1 slide=1\n"
                                           "note 62 start=36 dur=36 y=120 slur=2 slide=1\n",
         1, 0, 1, 1, kLinkDone, "1 2", "0 0"},
        {"a slur before a slide", "measure 4/4\nnote 60 dur=36 y=130 slur=1 slide=1\n"
                                  "note 62 start=36 dur=36 y=120 slur=1 slide=1\n",
         1, 0, 1, 1, kLinkDone, "0 0", "1 1"},
        {"nothing shared", "measure 4/4\nnote 60 dur=36 y=130 slur=1\nnote 62 start=36 dur=36 y=120 slide=1\n",
         1, 0, 1, 1, kLinkNoSharedGroup, "1 0", "0 1"},
        {"equal values in two measures are two groups", "measure 4/4\nnote 60 start=252 dur=36 y=130 slur=-1\n"
                                                        "measure 4/4\nnote 62 dur=36 y=120 slur=1\n",
         1, 0, 2, 0, kLinkNoSharedGroup, "-1|1", "0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMirvantaDoc doc;
        Load(doc, c.song);
        // UnlinkNotes takes no kind and chooses the group itself, so both kinds are compared
        // afterwards.
        EXPECT_EQ(doc.UnlinkNotes(Notes(doc, c.ma)[c.ia], Notes(doc, c.mb)[c.ib]), c.result);
        EXPECT_EQ(Groups(doc, LinkKind::Slur), c.slurs);
        EXPECT_EQ(Groups(doc, LinkKind::Slide), c.slides);
    }
}

TEST(NoteEditing, GroupNumbersStayWithinWhatTheFileCanHold)
{
    // Group 127 is taken: the next group gets the lowest free number instead of wrapping round.
    CMirvantaDoc doc;
    // Groups 127 and 1 are taken; the new pair at ticks 0 and 36 gets 2, the lowest free number,
    // rather than one past the highest.
    Load(doc, "measure 4/4\nnote 60 dur=36 y=130\nnote 62 start=36 dur=36 y=120\n"
              "note 64 start=144 dur=36 y=110 slur=127\nnote 65 start=180 dur=36 y=100 slur=127\n"
              "note 67 start=216 dur=36 y=90 slur=1\nnote 69 start=252 dur=36 y=80 slur=1\n");
    EXPECT_EQ(doc.LinkNotes(Notes(doc, 1)[0], Notes(doc, 1)[1], LinkKind::Slur), kLinkDone);
    EXPECT_EQ(Groups(doc, LinkKind::Slur), "2 2 127 127 1 1");
}
