// Placing and removing notes: their order in the measure and the pitch each row gives.
#include <algorithm>
#include <iterator>
#include <vector>

#include "document/MirvantaDoc.h"
#include "document/NoteGroups.h"
#include "document/StaffRows.h"

namespace {

constexpr int kOctaveRows = 8;
// Diatonic step (C D E F G A B = 0..6) of each pitch class; every row pitch is natural.
constexpr int kStepOfPitchClass[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
// The steps a key signature alters, in the order its sharps (F C G D A E B) or flats are added.
constexpr int kSharpSteps[7] = {3, 0, 4, 1, 5, 2, 6};
constexpr int kFlatSteps[7] = {6, 2, 5, 1, 4, 0, 3};

constexpr int kSharp = 1, kFlat = -1, kNatural = 10;

// Relinks a measure's notes in the order less gives, equal notes keeping theirs.
template <typename Less>
void OrderNotes(Measure* pMeasure, Less less)
{
    std::vector<Note*> notes;
    for (Note* n = pMeasure->pFirstNote; n; n = n->pNext) notes.push_back(n);
    if (notes.empty()) return;
    std::stable_sort(notes.begin(), notes.end(), less);
    Note* prev = nullptr;
    for (Note* n : notes) {
        n->pPrev = prev;
        if (prev) prev->pNext = n;
        prev = n;
    }
    prev->pNext = nullptr;
    pMeasure->pFirstNote = notes.front();
    pMeasure->pLastNote = notes.back();
}

// The alteration in force after an accidental: a sharp or flat moves it one semitone at most and
// never past one, a natural one step back toward none.
int Alter(int a, int nAccidental)
{
    switch (nAccidental) {
    case kSharp: return a <= 0 ? a + 1 : a;
    case kFlat: return a >= 0 ? a - 1 : a;
    case kNatural: return a > 0 ? a - 1 : a < 0 ? a + 1 : 0;
    default: return a;
    }
}

void RecomputeMeasurePitches(Measure* pMeasure)
{
    int key[7] = {};
    const int nCount = std::clamp(pMeasure->nKeyCount, 0, 7);
    for (int i = 0; i < nCount; ++i) {
        if (pMeasure->nKeyType == 1) key[kSharpSteps[i]] = 1;
        if (pMeasure->nKeyType == -1) key[kFlatSteps[i]] = -1;
    }
    int alteration[kOctaveRows][7];
    for (auto& row : alteration) std::copy(std::begin(key), std::end(key), row);
    for (Note* n = pMeasure->pFirstNote; n; n = n->pNext) {
        // A note read from a file may stand off the staff: its pitch stays as stored.
        if (n->nStaffY < 0 || n->nStaffY >= kStaffRowCount * kStaffRowUnits) continue;
        const int p = g_nRowPitch[n->nStaffY / kStaffRowUnits];
        int& a = alteration[p / 12 - 1][kStepOfPitchClass[p % 12]];
        a = Alter(a, n->nAccidental);
        n->nPitch = p + a;
    }
}

// After a note of group g left pMeasure: a group left with a single note is no group, and the
// notes that continued a group of which nothing is left here become a group of their own in the
// next measure (else a later new group g here would take them in).
void MendGroupAfterDeletion(Measure* pMeasure, GroupField field, int g)
{
    if (g == 0) return;
    Note* pOnly = nullptr;
    if (CountGroupMembers(pMeasure, field, g, &pOnly) == 1) {
        pOnly->*field = 0;
        return;
    }
    Measure* pNext = pMeasure->pNext;
    if (g > 0 && !CarriesGroup(pMeasure, field, g) && CarriesGroup(pNext, field, -g))
        if (const int gNew = NewGroupValue(pNext, field)) RenameGroupFrom(pNext->pFirstNote, field, -g, gNew);
}

}  // namespace

Note* CMirvantaDoc::InsertNote(int nStart, int nStaffY, int nDuration)
{
    Measure* m = m_pCurMeasure;
    auto* n = new Note{};
    n->pMeasure = m;
    n->nStart = nStart;
    n->nStaffY = nStaffY;
    n->nDuration = nDuration;
    n->nAccidental = m_nAccidental;
    n->pNext = m->pFirstNote;
    if (m->pFirstNote) m->pFirstNote->pPrev = n;
    else m->pLastNote = n;
    m->pFirstNote = n;
    SortMeasureNotes(m);
    RecomputePitches();
    // The order the fingering engine works in.
    OrderNotes(m, [](const Note* a, const Note* b) {
        return a->nStart != b->nStart ? a->nStart < b->nStart : a->nPitch < b->nPitch;
    });
    SongChanged(kHintNoteAdded);
    return n;
}

int CMirvantaDoc::DeleteNote(Note* pNote)
{
    Measure* m = pNote->pMeasure;
    (pNote->pPrev ? pNote->pPrev->pNext : m->pFirstNote) = pNote->pNext;
    (pNote->pNext ? pNote->pNext->pPrev : m->pLastNote) = pNote->pPrev;
    const int nSlur = GroupValue(pNote, &Note::chSlurGroup), nSlide = GroupValue(pNote, &Note::chSlideGroup);
    delete pNote;
    RecomputeMeasurePitches(m);
    MendGroupAfterDeletion(m, &Note::chSlurGroup, nSlur);
    MendGroupAfterDeletion(m, &Note::chSlideGroup, nSlide);
    SongChanged(kHintMeasureContent);
    return 0;
}

int CMirvantaDoc::SortMeasureNotes(Measure* pMeasure)
{
    OrderNotes(pMeasure, [](const Note* a, const Note* b) {
        return a->nStart != b->nStart ? a->nStart < b->nStart : a->nStaffY > b->nStaffY;
    });
    return 0;
}

int CMirvantaDoc::RecomputePitches()
{
    RecomputeMeasurePitches(m_pCurMeasure);
    return 0;
}
