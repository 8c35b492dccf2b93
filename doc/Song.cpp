#include "Song.h"

int CountNotes(const Measure* pMeasure)
{
    int n = 0;
    for (const Note* p = pMeasure ? pMeasure->pFirstNote : nullptr; p; p = p->pNext) ++n;
    return n;
}

int RenumberMeasures(Measure* pMeasure, int n)
{
    for (Measure* m = pMeasure; m; m = m->pNext) m->nNumber = n++;
    return 0;
}

int MeasureLength(const Measure* pMeasure)
{
    // A loaded file may carry any beat unit; a zero one would divide by zero.
    if (!pMeasure || pMeasure->nBeatUnit == 0) return 0;
    return TICKS_PER_WHOLE / pMeasure->nBeatUnit * pMeasure->nBeats;
}

int PrevMeasureOverflows(const Measure* pMeasure)
{
    if (!pMeasure || !pMeasure->pPrev) return 0;
    const Measure* prev = pMeasure->pPrev;
    const int len = MeasureLength(prev);
    for (const Note* n = prev->pFirstNote; n; n = n->pNext)
        if (n->nStart + n->nDuration > len) return 1;
    return 0;
}

int GroupKey(const Measure* pMeasure, int g)
{
    if (g == 0 || !pMeasure) return -1;
    const Measure* owner = g < 0 && pMeasure->pPrev ? pMeasure->pPrev : pMeasure;
    // A song file may hold any measure number: the key is computed wide and wraps round into an
    // int, which still keeps the groups of neighbouring measures apart.
    const long long nKey = static_cast<long long>(owner->nNumber) * 100 + (g > 0 ? g : -static_cast<long long>(g));
    return static_cast<int>(nKey);
}

void AppendNote(Measure* pMeasure, Note* pNote)
{
    pNote->pMeasure = pMeasure;
    pNote->pNext = nullptr;
    pNote->pPrev = pMeasure->pLastNote;
    if (pMeasure->pLastNote) pMeasure->pLastNote->pNext = pNote;
    else pMeasure->pFirstNote = pNote;
    pMeasure->pLastNote = pNote;
}
