/*
 * Looks for a collision on the target row among this measure's notes and among the previous
 * measure's notes that run past its length, since those still sound when this measure starts.
 */
#include "song/Placement.h"

bool PlacementCollides(const Measure* m, int t, int row, int nDuration)
{
    for (const Note* n = m->pFirstNote; n; n = n->pNext) {
        if (n->nStaffY != row) continue;
        if (t == n->nStart || (n->nStart < t && t < n->nStart + n->nDuration) || (t < n->nStart && n->nStart < t + nDuration))
            return true;
    }
    if (const Measure* prev = m->pPrev) {
        const int P = MeasureLength(prev);
        for (const Note* n = prev->pFirstNote; n; n = n->pNext) {
            const int nCarried = n->nStart + n->nDuration - P;
            if (nCarried > 0 && n->nStaffY == row && (t == 0 || (0 < t && t < nCarried))) return true;
        }
    }
    return false;
}
