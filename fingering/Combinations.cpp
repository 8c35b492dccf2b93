/*
 * Fills a Group note by note with candidate positions, then reads or applies one Combo of
 * candidate indices. A caller adds notes with AddToGroup, walks combinations with
 * ForEachCombination, scores them through PositionsOf and AverageNonzeroFret, and writes the
 * chosen one back with PlaceGroup.
 */
#include "fingering/Combinations.h"

namespace Fingering {

bool AddToGroup(Group& g, Note* pNote, Tuning t, bool bExclude)
{
    if (g.n >= kMaxGroup) return false;
    NoteCandidates c = RequestFor(pNote);
    if (pNote->nString != -1) {
        // A placed note's only candidate is its current place, so no combination moves it.
        c.count = 1;
        c.positions[0] = {pNote->nFinger, pNote->nFret, pNote->nString};
    } else {
        EnumeratePositions(c, t, bExclude ? pNote : nullptr);
        // Even where the search sees every string, one that a sounding note holds is never offered.
        int nKept = 0;
        for (int i = 0; i < c.count; ++i)
            if (!StringHeld(pNote, c.positions[i].nString)) c.positions[nKept++] = c.positions[i];
        c.count = nKept;
        // The group is untouched on false, because n grows only after this.
        if (c.count == 0) return false;
    }
    g.notes[g.n] = pNote;
    g.cand[g.n] = c;
    ++g.n;
    return true;
}

void PositionsOf(const Group& g, const Combo& c, PositionCandidate* pOut)
{
    for (int i = 0; i < g.n; ++i) pOut[i] = g.cand[i].positions[c.idx[i]];
}

double AverageNonzeroFret(const PositionCandidate* p, int n, int& nCount)
{
    int nSum = 0;
    nCount = 0;
    for (int i = 0; i < n; ++i)
        if (p[i].nFret != 0) {
            nSum += p[i].nFret;
            ++nCount;
        }
    // Frets 0, 3 and 5 give nCount 2 and 4.0.
    return nCount ? static_cast<double>(nSum) / nCount : 0.0;
}

void PlaceGroup(const Group& g, const Combo& c)
{
    for (int i = 0; i < g.n; ++i) {
        Note* n = g.notes[i];
        if (n->nString != -1) continue;
        const PositionCandidate& p = g.cand[i].positions[c.idx[i]];
        PlaceNote(n, p.nString, p.nFret);
    }
}

}  // namespace Fingering
