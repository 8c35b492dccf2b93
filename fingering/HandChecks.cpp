/*
 * Runs the editor's two checks on what the user fixed in one measure, and counts hand figures over
 * a whole song. Each check walks the measure's notes and gathers those sounding with each one
 * through CollectSimultaneous. It turns them into fixed strings or fixed finger-and-fret
 * placements, tests every pair, and reports the first failing set through Report. CountHandFigures
 * applies the header's pairwise tests to each overlapping pair. CountFastShifts walks onsets
 * across bar lines, carrying the time and index-finger fret of the last onset that had stopped
 * notes.
 */
#include "fingering/HandChecks.h"

#include <cmath>

#include "song/Song.h"

namespace Fingering {

namespace {

// Writes the collected notes, found again by their ordinals, and returns their number.
int Report(const Measure* pMeasure, const ChordSet& set, Note** pOut)
{
    // With a null pOut only the count is returned; otherwise pOut must hold set.count entries.
    for (int i = 0; i < set.count; ++i)
        if (pOut) pOut[i] = FindNoteByOrdinal(pMeasure, set.items[i].nOrdinal);
    return set.count;
}

// The string the user fixed: the fixed string, or with the open-string finger the string that
// sounds the pitch open; -1 for neither. The computed string is not read: after a load it is unset.
int FixedString(const Note* n, const int* pTuning)
{
    if (!n) return -1;
    // The user string is 1-based, the result 0-based: user string 6 gives 5.
    if (n->nUserString >= 1 && n->nUserString <= kStrings) return n->nUserString - 1;
    return n->nUserFinger == 0 ? OpenStringOf(n->nPitch, pTuning) : -1;
}

}  // namespace

int CheckStringClash(Measure* pMeasure, const int* pTuning, Note** pOut)
{
    if (!pMeasure) return -1;
    for (const Note* n = pMeasure->pFirstNote; n; n = n->pNext) {
        // Only notes with a fixed string or the open-string finger 0 can clash.
        if (n->nUserString == -1 && n->nUserFinger != 0) continue;
        ChordSet set;
        // A note sounding alone cannot clash.
        if (CollectSimultaneous(n, kUserStringOrOpen, true, set) <= 1) continue;
        int nStrings[kChordCapacity];
        for (int i = 0; i < set.count; ++i)
            nStrings[i] = FixedString(FindNoteByOrdinal(pMeasure, set.items[i].nOrdinal), pTuning);
        // Unfixed strings (-1) never match each other.
        for (int i = 0; i < set.count; ++i)
            for (int j = i + 1; j < set.count; ++j)
                if (nStrings[i] != -1 && nStrings[i] == nStrings[j]) return Report(pMeasure, set, pOut);
    }
    return 0;
}

int CheckHandStretch(Measure* pMeasure, const int* pTuning, Note** pOut)
{
    if (!pMeasure) return -1;
    for (const Note* n = pMeasure->pFirstNote; n; n = n->pNext) {
        // Both finger and string must be fixed for a note to take part in a stretch.
        if (n->nUserFinger == -1 || n->nUserString == -1) continue;
        ChordSet set;
        if (CollectSimultaneous(n, kUserFingerAndString, true, set) <= 1) continue;
        // The fixed finger and the fret on the fixed string; open and unreachable notes are no stretch.
        PositionCandidate fixed[kChordCapacity];
        for (int i = 0; i < set.count; ++i) {
            const Note* m = FindNoteByOrdinal(pMeasure, set.items[i].nOrdinal);
            // A missing note becomes an all -1 placement, which IsStoppedPlacement rejects.
            fixed[i] = m ? PositionCandidate{m->nUserFinger, FretOnString(m->nPitch, m->nUserString - 1, pTuning),
                                             m->nUserString - 1}
                         : PositionCandidate{-1, -1, -1};
        }
        for (int i = 0; i < set.count; ++i)
            for (int j = i + 1; j < set.count; ++j)
                if (IsStoppedPlacement(fixed[i]) && IsStoppedPlacement(fixed[j]) &&
                    StretchFails(fixed[i].nFinger, fixed[i].nFret, fixed[j].nFinger, fixed[j].nFret))
                    return Report(pMeasure, set, pOut);
    }
    return 0;
}

HandFigures CountHandFigures(const CSong& song)
{
    HandFigures fig;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* a = m->pFirstNote; a; a = a->pNext)
            for (const Note* b = a->pNext; b; b = b->pNext) {
                // b starts after a, so each unordered pair is tested once.
                if (!SoundTogether(a, b)) continue;
                const PositionCandidate pa = PlacementOf(a), pb = PlacementOf(b);
                // Counted before the stopped test, so open or unfingered notes on one string still
                // clash while nPairs counts stopped pairs only.
                if (pa.nString != -1 && pa.nString == pb.nString) ++fig.nStringClashes;
                if (!IsStoppedPlacement(pa) || !IsStoppedPlacement(pb)) continue;
                ++fig.nPairs;
                const HandFault f = FingerFault(pa, pb);
                if (f == HandFault::OneFingerTwoFrets) ++fig.nOneFingerTwoFrets;
                if (f == HandFault::Stretch) ++fig.nStretch;
            }
    return fig;
}

ShiftFigures CountFastShifts(const CSong& song)
{
    ShiftFigures fig;
    // Accumulated measure lengths make onset times absolute, so a gap across a bar line is
    // measured.
    long long nMeasureStart = 0;
    bool bHavePrevious = false;
    long long nPrevTime = 0;
    double prevIndex = 0.0;
    for (const Measure* m = song.m_pFirstMeasure; m; nMeasureStart += MeasureLength(m), m = m->pNext)
        for (const Note* n = m->pFirstNote; n;) {
            long long nSum = 0;
            int nCount = 0;
            const Note* x = n;
            for (; x && x->nStart == n->nStart; x = x->pNext)
                if (IsStoppedPlacement(PlacementOf(x))) {
                    // The index finger's fret is fret - finger + 1: fret 7 under finger 3 puts it
                    // at 5.
                    nSum += static_cast<long long>(x->nFret) - x->nFinger + 1;
                    ++nCount;
                }
            // An onset without stopped notes leaves the previous one in place, so open strings
            // between do not break the chain.
            if (nCount > 0) {
                const long long nTime = nMeasureStart + n->nStart;
                const double index = static_cast<double>(nSum) / nCount;
                if (bHavePrevious && nTime - nPrevTime <= kFastShiftGap) {
                    ++fig.nOnsetPairs;
                    // Previous index 2 and current 7.5 differ by 5.5, which is at least 5, so this
                    // counts as a fast shift.
                    if (std::fabs(index - prevIndex) >= kFastShiftFrets) ++fig.nFastShifts;
                }
                // The previous onset is replaced even when the gap was too long, so pairs are only
                // ever consecutive onsets.
                bHavePrevious = true;
                nPrevTime = nTime;
                prevIndex = index;
            }
            // x is the first note with a different start, so the walk resumes at the next onset.
            n = x;
        }
    return fig;
}

}  // namespace Fingering
