/*
 * Finds notes by song-wide ordinal and by onset, walking the measure and note lists directly.
 * Ordinal searches use the fact that ordinals rise along a measure: a measure whose first and last
 * ordinals leave the target out is skipped, and a walk from a nearby note falls back to a search
 * over the whole song.
 */
#include "song/NoteTime.h"

namespace {

// Ordinals rise along the list, so a measure whose range misses the ordinal cannot hold it.
Note* FindInMeasure(const Measure* pMeasure, int nOrdinal)
{
    // An empty measure is skipped; a measure with a first note also has a last one.
    if (!pMeasure->pFirstNote || nOrdinal < pMeasure->pFirstNote->nOrdinal ||
        nOrdinal > pMeasure->pLastNote->nOrdinal)
        return nullptr;
    for (Note* n = pMeasure->pFirstNote; n; n = n->pNext)
        if (n->nOrdinal == nOrdinal) return n;
    return nullptr;
}

}  // namespace

Note* FindNoteByOrdinal(const Measure* pMeasure, int nOrdinal)
{
    if (!pMeasure) return nullptr;
    for (const Measure* m = pMeasure; m; m = m->pNext)
        if (Note* n = FindInMeasure(m, nOrdinal)) return n;
    for (const Measure* m = pMeasure->pPrev; m; m = m->pPrev)
        if (Note* n = FindInMeasure(m, nOrdinal)) return n;
    return nullptr;
}

Note* FindNoteNear(const Note* pNear, int nOrdinal)
{
    const bool bForward = pNear->nOrdinal < nOrdinal;
    const Note* n = pNear;
    while (n && n->nOrdinal != nOrdinal && (n->nOrdinal < nOrdinal) == bForward) n = bForward ? n->pNext : n->pPrev;
    if (n && n->nOrdinal == nOrdinal) return const_cast<Note*>(n);
    return FindNoteByOrdinal(pNear->pMeasure, nOrdinal);
}

const Note* OnsetFirst(const Note* pNote)
{
    while (pNote->pPrev && pNote->pPrev->nStart == pNote->nStart) pNote = pNote->pPrev;
    return pNote;
}

Note* NextOnsetNote(const Note* pNote, bool bForward)
{
    const Note* n = pNote;
    while (n && n->nStart == pNote->nStart) n = bForward ? n->pNext : n->pPrev;
    if (n) return const_cast<Note*>(n);
    const Measure* m = bForward ? pNote->pMeasure->pNext : pNote->pMeasure->pPrev;
    if (!m) return nullptr;
    return bForward ? m->pFirstNote : m->pLastNote;
}
