#include "song/NoteTime.h"

Note* NextOnsetNote(const Note* pNote, bool bForward)
{
    const Note* n = pNote;
    while (n && n->nStart == pNote->nStart) n = bForward ? n->pNext : n->pPrev;
    if (n) return const_cast<Note*>(n);
    const Measure* m = bForward ? pNote->pMeasure->pNext : pNote->pMeasure->pPrev;
    if (!m) return nullptr;
    return bForward ? m->pFirstNote : m->pLastNote;
}
