#include "fingering/FingerRules.h"

#include <algorithm>
#include <cstdlib>

#include "fingering/EarlierNotes.h"
#include "fingering/RuleRecorder.h"

namespace Fingering {

namespace {

void MarkUsed(const SpanSet& set, bool* bUsed)
{
    for (int i = 0; i < set.count; ++i) {
        const int f = set.items[i].positions[0].nFinger;
        if (f >= 1 && f <= 4) bUsed[f] = true;
    }
}

// Fingers 1..4 held by notes sounding with the note or starting while it sounds.
void UsedFingers(const Note* pNote, bool* bUsed)
{
    SpanSet set;
    CollectNeighbours(pNote, kFingered, Neighbourhood::Simultaneous, set);
    MarkUsed(set, bUsed);
    CollectNeighbours(pNote, kFingered, Neighbourhood::During, set);
    MarkUsed(set, bUsed);
}

bool Rejects(const PositionCandidate& q, const Note* n, int f)
{
    if (q.nFret == n->nFret) return q.nString != n->nString && q.nFinger == f && f > 1;
    return (q.nFinger < f && n->nFret < q.nFret) || (f < q.nFinger && q.nFret < n->nFret);
}

bool Crossing(const SpanSet& g, const Note* n, int f)
{
    for (int i = 0; i < g.count; ++i) {
        const PositionCandidate& q = g.items[i].positions[0];
        if (q.nFret == n->nFret &&
            ((q.nFinger < f && q.nString < n->nString) || (f < q.nFinger && n->nString < q.nString)))
            return true;
    }
    return false;
}

}  // namespace

// The stopped notes around a note say where the hand is, and so which finger reaches it.
bool FingerFromStopped(Note* pNote, Neighbourhood where)
{
    if (pNote->nString == -1 || pNote->nFret == 0 || pNote->nFinger != -1) return false;
    SpanSet g;
    if (CollectNeighbours(pNote, kStopped, where, g) == 0) return false;
    const PositionCandidate& r = g.items[0].positions[0];
    bool bUsed[5] = {};
    UsedFingers(pNote, bUsed);
    const long long e = pNote->nFret + static_cast<long long>(r.nFinger) - r.nFret;  // a fixed finger may be any value
    const long long trials[] = {e, e - 1, e + 1, e - 2, e + 2};
    int fits[5];
    int nFits = 0;
    for (long long nTrial : trials) {
        if (nTrial < 1 || nTrial > 4 || bUsed[nTrial]) continue;
        const int f = static_cast<int>(nTrial);
        bool bRejected = false;
        for (int i = 0; i < g.count && !bRejected; ++i) bRejected = Rejects(g.items[i].positions[0], pNote, f);
        if (!bRejected) fits[nFits++] = f;
    }
    if (nFits == 0) return false;
    pNote->nFinger = fits[0];
    for (int i = 0; i < nFits && nFits > 1; ++i)
        if (!Crossing(g, pNote, fits[i])) {
            pNote->nFinger = fits[i];
            break;
        }
    return true;
}

namespace {

bool GivesFinger(const Note* m) { return m && m->nFinger >= 1 && m->nString != -1; }

// The first note with a finger and a string over two onset groups from a start note.
const Note* AcrossTwoOnsets(const Note* n, bool bForward)
{
    if (!n) return nullptr;
    const int nFirst = n->nStart;
    bool bSecondGroup = false;
    int nSecond = 0;
    for (; n; n = bForward ? n->pNext : n->pPrev) {
        if (n->nStart != nFirst) {
            if (!bSecondGroup) {
                bSecondGroup = true;
                nSecond = n->nStart;
            } else if (n->nStart != nSecond) {
                return nullptr;
            }
        }
        if (GivesFinger(n)) return n;
    }
    return nullptr;
}

}  // namespace

// A neighbour's finger and fret put the hand in a position; the note takes the finger there.
bool FingerFromNeighbour(Note* pNote, FingerSource source)
{
    if (pNote->nString == -1 || pNote->nFinger != -1) return false;
    const Note* m = nullptr;
    switch (source) {
    case FingerSource::PreviousNote: m = pNote->pPrev; break;
    case FingerSource::NextNote: m = pNote->pNext ? pNote->pNext : NextOnsetNote(pNote, true); break;
    case FingerSource::PreviousTwoOnsets: m = AcrossTwoOnsets(pNote->pPrev, false); break;
    case FingerSource::NextTwoOnsets: m = AcrossTwoOnsets(pNote->pNext, true); break;
    }
    if (!GivesFinger(m)) return false;
    const long long nFinger = pNote->nFret + static_cast<long long>(m->nFinger) - m->nFret;  // m's may be any value
    pNote->nFinger = static_cast<int>(std::clamp(nFinger, 1LL, 4LL));
    return true;
}

// The same note on the same string earlier in the measure is fingered the same way.
bool IdenticalEarlierFinger(Note* pNote)
{
    if (pNote->nString == -1 || pNote->nFinger != -1) return false;
    const Note* s =
        FindSamePitchBefore(pNote, [&](const Note* e) { return e->nString == pNote->nString && e->nFinger != -1; });
    if (!s || !GiveFinger(pNote, s->nFinger)) return false;
    HintFinger(pNote, Rule::None, s);
    return true;
}

namespace {

struct Row {
    int nFingers[kChordCapacity];
};

// Cost of a finger distance that does not match the fret distance between two stopped notes.
int PairCost(const ChordEntry& a, const ChordEntry& b)
{
    const long long dFinger = std::llabs(static_cast<long long>(a.nFinger) - b.nFinger);  // fixed ones may be any value
    if (a.nFret == b.nFret) return dFinger >= 1 && dFinger <= 3 ? static_cast<int>(dFinger) : 0;
    switch (std::abs(a.nFret - b.nFret) - dFinger) {
    case -2: return 2;
    case -1: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 0;
    }
}

int ChordCost(const ChordEntry* e, int n)
{
    int nCost = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (e[i].nFret != 0 && e[j].nFret != 0) nCost += PairCost(e[i], e[j]);
    return nCost;
}

// Fingers rise with the frets (and towards the higher strings at one fret); an open string between
// two notes frees them of each other.
bool RowAdmissible(const ChordEntry* e, int n, const int* pUnfingered, int nU)
{
    for (int k = 0; k < nU; ++k)
        if (e[pUnfingered[k]].bBlocked[e[pUnfingered[k]].nFinger]) return false;
    for (int i = 0; i + 1 < n; ++i)
        if (e[i].nFinger != 0 && e[i + 1].nFinger != 0 && e[i + 1].nFinger < e[i].nFinger) return false;
    return true;
}

}  // namespace

bool SolveChordFingers(ChordEntry* e, int n)
{
    std::stable_sort(e, e + n, [](const ChordEntry& a, const ChordEntry& b) {
        if (a.nFret != b.nFret) return a.nFret < b.nFret;
        return a.nString > b.nString;
    });
    int unfingered[kChordCapacity];
    int nU = 0;
    bool bUsed[5] = {};
    for (int i = 0; i < n; ++i) {
        if (e[i].nFinger == -1) unfingered[nU++] = i;
        if (e[i].nFinger >= 1 && e[i].nFinger <= 4) bUsed[e[i].nFinger] = true;
    }
    int free[4];
    int nFree = 0;
    for (int f = 1; f <= 4; ++f)
        if (!bUsed[f]) free[nFree++] = f;
    if (nU == 0 || nFree < nU) return false;

    // Rows: every ascending choice of nU free fingers, in lexicographic order.
    int pick[kChordCapacity];
    for (int k = 0; k < nU; ++k) pick[k] = k;
    int bestRow[kChordCapacity];
    int firstRow[kChordCapacity];
    bool bFirst = true, bAny = false;
    int nBestCost = 0;
    long long nBestSum = 0;
    for (;;) {
        for (int k = 0; k < nU; ++k) e[unfingered[k]].nFinger = free[pick[k]];
        if (bFirst) std::copy(pick, pick + nU, firstRow);
        bFirst = false;
        if (RowAdmissible(e, n, unfingered, nU)) {
            const int nCost = ChordCost(e, n);
            long long nSum = 0;
            for (int i = 0; i < n; ++i) nSum += std::max(e[i].nFinger, 0);
            if (!bAny || nCost < nBestCost || (nCost == nBestCost && nSum < nBestSum)) {
                bAny = true;
                nBestCost = nCost;
                nBestSum = nSum;
                std::copy(pick, pick + nU, bestRow);
            }
        }
        int k = nU - 1;
        while (k >= 0 && pick[k] == nFree - nU + k) --k;
        if (k < 0) break;
        ++pick[k];
        for (int j = k + 1; j < nU; ++j) pick[j] = pick[j - 1] + 1;
    }
    const int* row = bAny ? bestRow : firstRow;
    for (int k = 0; k < nU; ++k) e[unfingered[k]].nFinger = free[row[k]];
    return true;
}

namespace {

// Fingers that later notes of the measure take while the entry still sounds.
void BlockLaterFingers(const Note* n, ChordEntry& e)
{
    for (const Note* x = n->pNext; x; x = x->pNext)
        if (x->nStart < NoteEnd(n) && x->nFinger >= 1 && x->nFinger <= 4) e.bBlocked[x->nFinger] = true;
}

}  // namespace

// A chord is fingered as a whole, by the finger order that fits its frets best.
bool ChordFingering(Note* pNote)
{
    if (pNote->nString == -1 || pNote->nFinger != -1) return false;
    ChordSet s;
    if (CollectSimultaneous(pNote, kAny, true, s) < 2) return false;
    bool bOtherStopped = false, bSameStart = true;
    ChordEntry e[kChordCapacity];
    Note* notes[kChordCapacity];
    for (int i = 0; i < s.count; ++i) {
        Note* x = NoteOf(pNote, s.items[i]);
        if (x->nString == -1) return false;
        bOtherStopped = bOtherStopped || (x != pNote && x->nFret != 0);
        bSameStart = bSameStart && x->nStart == pNote->nStart;
        notes[i] = x;
        e[i] = {x->nOrdinal, x->nFinger, x->nFret, x->nString, {}};
    }
    if (!bOtherStopped) return false;
    if (!bSameStart)
        for (int i = 0; i < s.count; ++i)
            if (e[i].nFinger == -1) BlockLaterFingers(notes[i], e[i]);
    if (!SolveChordFingers(e, s.count)) return false;
    for (int i = 0; i < s.count; ++i)
        for (int j = 0; j < s.count; ++j)
            if (notes[i]->nOrdinal == e[j].nOrdinal && notes[i]->nFinger == -1) notes[i]->nFinger = e[j].nFinger;
    return pNote->nFinger != -1;
}

// A note alone in time goes as low on the neck as it can.
bool LoneNotePlacement(Note* pNote, Tuning t)
{
    if (pNote->nString != -1) return false;
    ChordSet chord;
    SpanSet during;
    if (CollectSimultaneous(pNote, kAny, false, chord) > 0 || CollectDuring(pNote, kAny, false, false, during) > 0)
        return false;
    NoteCandidates c = RequestFor(pNote);
    if (!EnumeratePositions(c, t, pNote)) return false;
    int iBest = 0;
    for (int i = 1; i < c.count; ++i)
        if (c.positions[i].nFret < c.positions[iBest].nFret) iBest = i;
    return PlaceNote(pNote, c.positions[iBest].nString, c.positions[iBest].nFret);
}

// Any finger still free will do; low frets take the finger of their own number.
bool FreeFingerChoice(Note* pNote)
{
    if (pNote->nString == -1 || pNote->nFinger != -1) return false;
    bool bUsed[5] = {};
    UsedFingers(pNote, bUsed);
    int free[4];
    int nFree = 0;
    for (int f = 1; f <= 4; ++f)
        if (!bUsed[f]) free[nFree++] = f;
    if (nFree == 0) return false;
    if (nFree == 1) {
        pNote->nFinger = free[0];
        return true;
    }
    if (pNote->nFret >= 4) {
        pNote->nFinger = free[nFree - 1];
        return true;
    }
    if (pNote->nFret <= 0) return false;
    int best = free[0];
    for (int i = 1; i < nFree; ++i)
        if (std::abs(free[i] - pNote->nFret) < std::abs(best - pNote->nFret)) best = free[i];
    pNote->nFinger = best;
    return true;
}

}  // namespace Fingering
