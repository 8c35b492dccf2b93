// Placing and removing notes: their order in the measure and the pitch each row gives.
#include <algorithm>
#include <vector>

#include "document/MirvantaDoc.h"
#include "song/NoteGroups.h"
#include "song/PitchRule.h"
#include "song/Placement.h"

namespace {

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
    if (PlacementCollides(m, nStart, nStaffY, nDuration)) return nullptr;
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
    ApplyPitchRule(m);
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
    ApplyPitchRule(m_pCurMeasure);
    return 0;
}
