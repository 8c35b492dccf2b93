#include "fingering/NeighbourRules.h"

#include <cstdlib>

#include "fingering/RuleRecorder.h"

namespace Fingering {

namespace {

constexpr int kCrossingScore = 10000;

const Note* LastOfOnset(const Note* n)
{
    while (n->pNext && n->pNext->nStart == n->nStart) n = n->pNext;
    return n;
}

// Distance to where finger j falls when the hand holds finger k at fret f: f - k + j. Taken wide,
// since a fixed finger may be any value.
long long HandFretDistance(int nFret, int nFinger, const PositionCandidate& q)
{
    return std::llabs(nFret - (static_cast<long long>(nFinger) + q.nFret - q.nFinger));
}

// One fret either way of where the finger falls.
bool NearHandFret(int nFret, int nFinger, const PositionCandidate& q)
{
    return nFret == q.nFret || HandFretDistance(nFret, nFinger, q) <= 1;
}

// A lower finger on a higher fret (or the reverse) twists the hand.
bool FingerOrderBroken(int nFret, int nFinger, const PositionCandidate& q)
{
    if (nFret == q.nFret) return false;
    return (q.nFinger < nFinger && nFret < q.nFret) || (nFinger < q.nFinger && q.nFret < nFret);
}

// At one fret, fingers must rise towards the higher-pitched strings.
bool Crosses(const PositionCandidate& x, const SpanSet& g)
{
    for (int i = 0; i < g.count; ++i) {
        const PositionCandidate& q = g.items[i].positions[0];
        if (q.nFret != x.nFret) continue;
        if ((q.nFinger < x.nFinger && q.nString < x.nString) || (x.nFinger < q.nFinger && x.nString < q.nString))
            return true;
    }
    return false;
}

// Picks among candidates that fit the stopped notes: the only uncrossed one, else the best score.
int ChooseBesideStopped(const PositionCandidate* kept, int nKept, const SpanSet& g)
{
    if (nKept == 1) return 0;
    int nUncrossed = 0, iUncrossed = -1;
    for (int i = 0; i < nKept; ++i)
        if (!Crosses(kept[i], g)) {
            ++nUncrossed;
            iUncrossed = i;
        }
    if (nUncrossed == 1) return iUncrossed;
    int iBest = 0;
    long long nBest = 0;
    for (int i = 0; i < nKept; ++i) {
        long long nScore = 0;
        if (nUncrossed >= 2 && Crosses(kept[i], g)) {
            nScore = kCrossingScore;
        } else {
            for (int j = 0; j < g.count; ++j) {
                const PositionCandidate& q = g.items[j].positions[0];
                nScore += HandFretDistance(kept[i].nFret, kept[i].nFinger, q);
            }
        }
        if (i == 0 || nScore < nBest) {
            iBest = i;
            nBest = nScore;
        }
    }
    return iBest;
}

}  // namespace

// A chord that repeats the previous one a few frets away keeps its strings and fingers.
RuleOutcome ShiftedShape(Note* pNote)
{
    RuleOutcome out;
    if (pNote->nString != -1 && pNote->nFinger != -1) return out;
    ChordSet k, p;
    if (CollectChord(LastOfOnset(pNote), kAny, true, k) < 2) return out;
    const Note* prev = NextOnsetNote(pNote, false);
    if (!prev || CollectChord(prev, kAny, true, p) < k.count) return out;
    const long long d = static_cast<long long>(k.items[0].nPitch) - p.items[0].nPitch;  // a file may hold any pitch
    for (int i = 0; i < k.count; ++i) {
        const PositionCandidate& kp = k.items[i].positions[0];
        const PositionCandidate& pp = p.items[i].positions[0];
        if (k.items[i].nPitch != p.items[i].nPitch + d) return out;
        if (kp.nFinger != -1 && pp.nFinger != -1 && kp.nFinger != pp.nFinger) return out;
        if (kp.nString != -1 && pp.nString != -1 && (kp.nString != pp.nString || kp.nFret != pp.nFret + d))
            return out;
        if (pp.nString != -1 && (pp.nFret + d < 0 || pp.nFret + d > kMaxFret)) return out;
        // No note may end with a finger on fret 0, or with finger 0 (an open string, which does
        // not move with the hand) above it; an unfingered note shifted onto fret 0 rings open.
        const int nFret = kp.nString != -1 ? kp.nFret : pp.nString != -1 ? static_cast<int>(pp.nFret + d) : -1;
        const int nFinger = kp.nFinger != -1 ? kp.nFinger : pp.nFinger;
        if (nFret != -1 && !FingerFitsFret(nFinger, nFret)) return out;
    }
    for (int i = 0; i < k.count; ++i) {
        Note* x = NoteOf(pNote, k.items[i]);
        const PositionCandidate& pp = p.items[i].positions[0];
        if (x->nFinger == -1 && pp.nFinger != -1 && GiveFinger(x, pp.nFinger))
            out.bFingered = out.bFingered || x == pNote;
        if (x->nString == -1 && pp.nString != -1 && PlaceNote(x, pp.nString, static_cast<int>(pp.nFret + d)))
            out.bPlaced = out.bPlaced || x == pNote;
    }
    return out;
}

// A fingered note goes where its finger falls in the hand the stopped neighbours imply.
bool FingeredNoteBesideStopped(Note* pNote, Tuning t, Neighbourhood where)
{
    if (pNote->nFinger == -1 || pNote->nString != -1) return false;
    SpanSet g;
    if (CollectNeighbours(pNote, kStopped, where, g) == 0) return false;
    NoteCandidates c = RequestFor(pNote);
    EnumeratePositions(c, t, pNote);
    PositionCandidate kept[kSpanCapacity];
    int nKept = 0;
    for (int i = 0; i < c.count && nKept < kSpanCapacity; ++i) {
        const PositionCandidate& x = c.positions[i];
        bool bFits = true;
        for (int j = 0; j < g.count && bFits; ++j) {
            const PositionCandidate& q = g.items[j].positions[0];
            bFits = NearHandFret(x.nFret, pNote->nFinger, q) && x.nString != q.nString &&
                    !(x.nFret == q.nFret && x.nFinger == q.nFinger && x.nFinger > 1) &&
                    !FingerOrderBroken(x.nFret, x.nFinger, q);
        }
        if (bFits) kept[nKept++] = x;
    }
    if (nKept == 0) return false;
    const PositionCandidate& x = kept[ChooseBesideStopped(kept, nKept, g)];
    return PlaceNote(pNote, x.nString, x.nFret);
}

// An unfingered note takes the open string if it is free, else a free finger where the hand lies.
bool UnfingeredNoteBesideStopped(Note* pNote, Tuning t, Neighbourhood where)
{
    if (pNote->nFinger != -1 || pNote->nString != -1) return false;
    SpanSet g;
    if (CollectNeighbours(pNote, kStopped, where, g) == 0) return false;
    const int nOpen = OpenStringOf(pNote->nPitch, t);
    if (nOpen != -1 && !IsUpperNoteOfCloseSlur(pNote) && PlaceNote(pNote, nOpen, 0)) return true;
    SpanSet fingered;
    CollectNeighbours(pNote, kFingered, where, fingered);
    bool bUsed[5] = {};
    for (int i = 0; i < fingered.count; ++i) {
        const int f = fingered.items[i].positions[0].nFinger;
        if (f >= 1 && f <= 4) bUsed[f] = true;
    }
    NoteCandidates c = RequestFor(pNote);
    c.nRequestedFinger = -1;
    EnumeratePositions(c, t, pNote);
    PositionCandidate kept[kSpanCapacity];
    int nKept = 0;
    bool bAnyFree = false;
    for (int f = 1; f <= 4; ++f) {
        if (bUsed[f]) continue;
        bAnyFree = true;
        for (int i = 0; i < c.count && nKept < kSpanCapacity; ++i) {
            const PositionCandidate& x = c.positions[i];
            if (x.nFret == 0) continue;
            bool bFits = true;
            for (int j = 0; j < g.count && bFits; ++j) {
                const PositionCandidate& q = g.items[j].positions[0];
                // The order test sees the candidate's own finger (-1), so it refuses frets above q's.
                bFits = NearHandFret(x.nFret, f, q) && x.nString != q.nString &&
                        !FingerOrderBroken(x.nFret, x.nFinger, q);
            }
            if (bFits) kept[nKept++] = {f, x.nFret, x.nString};
        }
    }
    if (!bAnyFree || nKept == 0) return false;
    const PositionCandidate& x = kept[ChooseBesideStopped(kept, nKept, g)];
    if (!PlaceNote(pNote, x.nString, x.nFret)) return false;
    pNote->nFinger = x.nFinger;
    return true;
}

// Without a finger to go by, the note goes near the frets its neighbours are stopped at.
bool AverageOfNeighbouringFrets(Note* pNote, Tuning t, Neighbourhood where)
{
    if (pNote->nString != -1) return false;
    SpanSet g;
    if (CollectNeighbours(pNote, kPlacedNotOpen, where, g) == 0) return false;
    NoteCandidates c = RequestFor(pNote);
    if (!EnumeratePositions(c, t, pNote)) return false;
    int nSum = 0;
    for (int i = 0; i < g.count; ++i) nSum += g.items[i].positions[0].nFret;
    const int nTarget = nSum / g.count;
    int iBest = 0;
    for (int i = 1; i < c.count; ++i)
        if (std::abs(c.positions[i].nFret - nTarget) < std::abs(c.positions[iBest].nFret - nTarget)) iBest = i;
    return PlaceNote(pNote, c.positions[iBest].nString, c.positions[iBest].nFret);
}

namespace {

bool HoldsEveryPitch(const ChordSet& outer, const ChordSet& inner)
{
    for (int i = 0; i < inner.count; ++i) {
        bool bFound = false;
        for (int j = 0; j < outer.count && !bFound; ++j) bFound = outer.items[j].nPitch == inner.items[i].nPitch;
        if (!bFound) return false;
    }
    return true;
}

// Onset time before nTime in the measure; false at its first onset.
// Applies the recalled chord's note M to N.
void RecallFrom(Note* n, const Note* m, RuleOutcome& out)
{
    if (n->nFinger != -1 && n->nString == -1) {
        out.bPlaced = m->nFinger == n->nFinger && m->nString != -1 && PlaceNote(n, m->nString, m->nFret);
    } else if (n->nFinger == -1 && n->nString == -1) {
        if (!TakePlayed(n, m)) return;
        out.bPlaced = n->nString != -1;
        out.bFingered = n->nFinger != -1;
    } else if (m->nString == n->nString && m->nFinger != -1) {
        out.bFingered = GiveFinger(n, m->nFinger);
    }
}

}  // namespace

// A chord played earlier is played again with the same hand.
RuleOutcome ChordShapeRecall(Note* pNote)
{
    RuleOutcome out;
    if (pNote->nString != -1 && pNote->nFinger != -1) return out;
    ChordSet k;
    if (CollectChord(pNote, kAny, true, k) < 2) return out;
    const Measure* m = pNote->pMeasure;
    const Note* at = OnsetFirst(pNote);
    bool bInPrevious = false;
    for (;;) {
        if (!at->pPrev) {
            // One step into the previous measure, starting before its last onset.
            if (bInPrevious || !m->pPrev || !m->pPrev->pLastNote) return out;
            m = m->pPrev;
            bInPrevious = true;
            at = OnsetFirst(m->pLastNote);
            continue;
        }
        at = OnsetFirst(at->pPrev);
        ChordSet e;
        // Reading: an onset too full to collect is passed over; the walk goes on onset by onset.
        if (CollectOnsetOf(at, kAny, e) < k.count || !HoldsEveryPitch(e, k)) continue;
        for (int i = 0; i < e.count; ++i)
            if (e.items[i].nPitch == pNote->nPitch) {
                RecallFrom(pNote, NoteOf(at, e.items[i]), out);
                return out;
            }
    }
}

namespace {

bool SameChordAt(const Note* pOnsetNote, bool bForward, const ChordSet& k)
{
    ChordSet adj;
    return CollectAdjacentOnsetOf(pOnsetNote, bForward, kAny, adj) == k.count && HoldsEveryPitch(adj, k);
}

bool PairContradicts(const Note* x, const Note* y)
{
    return (x->nFinger != -1 && y->nFinger != -1 && x->nFinger != y->nFinger) ||
           (x->nString != -1 && y->nString != -1 && x->nString != y->nString) ||
           (x->nFinger == 0 && y->nFret > 0) || (y->nFinger == 0 && x->nFret > 0);
}

}  // namespace

// A chord that comes back inside a passage of repeated chords is played as before.
bool RepeatedChord(Note* pNote)
{
    if (pNote->nString != -1 && pNote->nFinger != -1) return false;
    const Measure* m = pNote->pMeasure;
    ChordSet k;
    if (CollectOnsetOf(pNote, kAny, k) < 2) return false;
    if (!SameChordAt(pNote, false, k) && !SameChordAt(pNote, true, k)) return false;
    const bool bFirstOnset = m->pFirstNote->nStart == pNote->nStart;
    const Note* from = bFirstOnset ? (m->pPrev ? m->pPrev->pLastNote : nullptr) : NextOnsetNote(pNote, false);
    if (!from) return false;
    ChordSet e;
    const Note* at = from;
    for (;;) {
        if (CollectOnsetOf(at, kAny, e) == k.count && HoldsEveryPitch(e, k)) break;
        at = NextOnsetNote(at, false);
        if (!at || at->pMeasure != from->pMeasure) return false;
    }
    for (int i = 0; i < k.count; ++i)
        for (int j = 0; j < e.count; ++j)
            if (k.items[i].nPitch == e.items[j].nPitch &&
                PairContradicts(NoteOf(pNote, k.items[i]), NoteOf(at, e.items[j])))
                return false;
    const bool bHadString = pNote->nString != -1;
    for (int i = 0; i < k.count; ++i)
        for (int j = 0; j < e.count; ++j) {
            if (k.items[i].nPitch != e.items[j].nPitch) continue;
            Note* x = NoteOf(pNote, k.items[i]);
            const Note* y = NoteOf(at, e.items[j]);
            HintCopy(x, y);
            if (x->nString == -1 && y->nString != -1) PlaceNote(x, y->nString, y->nFret);
            if (x->nFinger == -1 && y->nFinger != -1) GiveFinger(x, y->nFinger);
        }
    return !bHadString && pNote->nString != -1;
}

// A fingered note sits where its finger falls next to the stopped notes of a neighbouring onset.
bool NeighbourOnset(Note* pNote, Tuning t, OnsetStep step)
{
    if (pNote->nFinger == -1 || pNote->nString != -1) return false;
    const bool bForward = step == OnsetStep::Next || step == OnsetStep::TwoAhead;
    const Note* at = NextOnsetNote(pNote, bForward);
    if (at && (step == OnsetStep::TwoBack || step == OnsetStep::TwoAhead)) {
        at = at->pMeasure == pNote->pMeasure ? NextOnsetNote(at, bForward) : nullptr;
        if (at && at->pMeasure != pNote->pMeasure) at = nullptr;
    }
    if (!at) return false;
    ChordSet g;
    if (CollectOnsetOf(at, kStopped, g) == 0) return false;
    const PositionCandidate& r = g.items[0].positions[0];
    NoteCandidates c = RequestFor(pNote);
    if (!EnumeratePositions(c, t, pNote)) return false;
    for (int i = 0; i < c.count; ++i)
        if (NearHandFret(c.positions[i].nFret, pNote->nFinger, r))
            return PlaceNote(pNote, c.positions[i].nString, c.positions[i].nFret);
    return false;
}

}  // namespace Fingering
