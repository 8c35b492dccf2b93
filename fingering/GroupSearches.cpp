#include "fingering/GroupSearches.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "fingering/Combinations.h"

namespace Fingering {

namespace {

constexpr int kMaxKeptHandShapes = 20;  // melodic run, fingered chord
constexpr int kMaxKeptCombos = 30;      // the other searches
constexpr double kNoBest = 1000.0;       // initial best distance or average
constexpr int kHighShapeFret = 13;       // a fingered chord with no context stays below this
constexpr int kMaxChordSpan = 5;
constexpr int kNoSpanLimit = INT_MAX;  // FretSpan never reaches it, whatever the frets

struct Kept {
    int n = 0;
    Combo combos[kMaxKeptCombos];
};

// Keeps up to nMax combinations that one hand can hold.
void KeepHandShapes(const Group& g, bool bStrict, int nMax, Kept& kept)
{
    kept.n = 0;
    ForEachCombination(g, [&](const Combo& c) {
        PositionCandidate p[kMaxGroup];
        PositionsOf(g, c, p);
        if (CheckHandShape(p, g.n, bStrict) == 0) kept.combos[kept.n++] = c;
        return kept.n < nMax;
    });
}

void KeepStrictThenLoose(const Group& g, int nMax, Kept& kept)
{
    KeepHandShapes(g, true, nMax, kept);
    if (kept.n == 0) KeepHandShapes(g, false, nMax, kept);
}

// Keeps the combinations on pairwise different strings within nMaxSpan frets (a single note always
// qualifies); false when there are none or more than the cap, which the searches give up on.
bool KeepOnDistinctStrings(const Group& g, int nMaxSpan, Kept& kept)
{
    bool bTooMany = false;
    kept.n = 0;
    ForEachCombination(g, [&](const Combo& c) {
        PositionCandidate p[kMaxGroup];
        PositionsOf(g, c, p);
        if (HasStringClash(p, g.n) || FretSpan(p, g.n) > nMaxSpan) return true;
        if (kept.n == kMaxKeptCombos) {
            bTooMany = true;
            return false;
        }
        kept.combos[kept.n++] = c;
        return true;
    });
    return !bTooMany && kept.n > 0;
}

double AverageOf(const Group& g, const Combo& c, int& nCount)
{
    PositionCandidate p[kMaxGroup];
    PositionsOf(g, c, p);
    return AverageNonzeroFret(p, g.n, nCount);
}

// The combination with the lowest average nonzero fret; -1 when one has no nonzero fret at all.
int LowestAverage(const Group& g, const Kept& kept, bool bFailWithoutStopped)
{
    int iBest = -1;
    double best = kNoBest;
    for (int i = 0; i < kept.n; ++i) {
        int nCount = 0;
        const double avg = AverageOf(g, kept.combos[i], nCount);
        if (nCount == 0 && bFailWithoutStopped) return -1;
        if (avg < best) {
            best = avg;
            iBest = i;
        }
    }
    return iBest;
}

// The combination whose score lies nearest the target, the first on ties.
template <class Score>
int Nearest(const Kept& kept, double target, Score&& score)
{
    int iBest = -1;
    double best = kNoBest;
    for (int i = 0; i < kept.n; ++i) {
        const double d = std::fabs(score(kept.combos[i]) - target);
        if (d < best) {
            best = d;
            iBest = i;
        }
    }
    return iBest;
}

template <class Drop>
void RemoveIf(Kept& kept, Drop&& drop)
{
    int nLeft = 0;
    for (int i = 0; i < kept.n; ++i)
        if (!drop(kept.combos[i])) kept.combos[nLeft++] = kept.combos[i];
    kept.n = nLeft;
}

bool IsMember(const Group& g, const Note* n)
{
    for (int i = 0; i < g.n; ++i)
        if (g.notes[i] == n) return true;
    return false;
}

// Wide, since a fixed finger may be any value.
long long HandValue(int nFret, int nFinger) { return static_cast<long long>(nFret) - nFinger + 2; }

}  // namespace

// A short fingered melody with nothing else sounding is played as one hand shape.
bool MelodicRun(Note* pNote, Tuning t)
{
    if (pNote->nFinger == -1 || pNote->nString != -1) return false;
    ChordSet chord;
    SpanSet held;
    if (CollectChord(pNote, kAny, false, chord) > 0) return false;
    if (CollectAdjacentOnsetOf(pNote, false, kPlacedNotOpen, chord) > 0) return false;
    if (CollectAdjacentOnsetOf(pNote, false, kFingerAtLeastOne, chord) > 0) return false;
    if (CollectHeldOver(pNote, kPlacedNotOpen, held) > 0) return false;
    const int nLength = std::max(0, 6 - CollectHeldOver(pNote, kAny, held));

    // Reading: N itself must pass the same tests as the notes after it.
    Group g;
    for (Note* x = pNote; x && g.n < nLength; x = x->pNext) {
        SpanSet during;
        if (x->nFinger == -1 || CollectChord(x, kAny, false, chord) > 0 ||
            CollectDuring(x, kAny, false, false, during) > 0)
            break;
        bool bRepeats = false;
        for (int i = 0; i < g.n && !bRepeats; ++i)
            bRepeats = g.notes[i]->nPitch == x->nPitch || (x->nString != -1 && g.notes[i]->nString == x->nString);
        if (bRepeats) break;
        if (!AddToGroup(g, x, t, false)) return false;
    }
    if (g.n <= 2) return false;
    Kept kept;
    KeepStrictThenLoose(g, kMaxKeptHandShapes, kept);
    if (kept.n == 0) return false;
    const int iChosen = kept.n == 1 ? 0 : LowestAverage(g, kept, true);
    if (iChosen < 0) return false;
    PlaceGroup(g, kept.combos[iChosen]);
    return pNote->nString != -1;
}

namespace {

// Hands out the free fingers to the unfingered stopped notes, lowest fret first.
void FingerSixNoteChord(const Group& g, const Combo& c)
{
    PositionCandidate p[kMaxGroup];
    PositionsOf(g, c, p);
    bool bUsed[5] = {};
    for (int i = 0; i < g.n; ++i)
        if (p[i].nFinger >= 1 && p[i].nFinger <= 4) bUsed[p[i].nFinger] = true;
    int order[kMaxGroup];
    int nUnfingered = 0;
    for (int i = 0; i < g.n; ++i)
        if (p[i].nFinger == -1) order[nUnfingered++] = i;
    const int nFree = static_cast<int>(std::count(bUsed + 1, bUsed + 5, false));
    if (nFree != nUnfingered) return;
    std::stable_sort(order, order + nUnfingered, [&](int a, int b) {
        if (p[a].nFret != p[b].nFret) return p[a].nFret < p[b].nFret;
        return p[a].nString > p[b].nString;
    });
    int nFinger = 1;
    for (int k = 0; k < nUnfingered; ++k) {
        while (bUsed[nFinger]) ++nFinger;
        p[order[k]].nFinger = nFinger++;
    }
    for (int i = 0; i < g.n; ++i)
        if (g.notes[i]->nFinger == -1) g.notes[i]->nFinger = p[i].nFinger;
}

}  // namespace

// A full six-string chord has only a few ways to lie on six strings: take the narrowest.
bool SixNoteChord(Note* pNote, Tuning t)
{
    ChordSet s;
    if (CollectSimultaneous(pNote, kAny, true, s) != 6) return false;
    Group g;
    bool bAnyUnplaced = false;
    for (int i = 0; i < s.count; ++i) {
        Note* x = NoteOf(pNote, s.items[i]);
        bAnyUnplaced = bAnyUnplaced || x->nString == -1;
        if (!AddToGroup(g, x, t, false)) return false;
    }
    if (!bAnyUnplaced) return false;
    Kept kept;
    if (!KeepOnDistinctStrings(g, kNoSpanLimit, kept)) return false;
    int iChosen = 0;
    if (kept.n > 1) {
        double best = kNoBest;
        iChosen = -1;
        for (int i = 0; i < kept.n; ++i) {
            PositionCandidate p[kMaxGroup];
            PositionsOf(g, kept.combos[i], p);
            int nHigh = 0, nLow = 0;
            bool bAnyStopped = false;
            for (int j = 0; j < g.n; ++j) {
                nHigh = std::max(nHigh, p[j].nFret);
                if (p[j].nFret != 0 && (!bAnyStopped || p[j].nFret < nLow)) nLow = p[j].nFret;
                bAnyStopped = bAnyStopped || p[j].nFret != 0;
            }
            if (!bAnyStopped) return false;
            // Reading: highest fret minus lowest nonzero fret, without the +1 of FretSpan.
            const double span = std::abs(nHigh - nLow);
            if (span < best) {
                best = span;
                iChosen = i;
            }
        }
        if (iChosen < 0) return false;
    }
    PlaceGroup(g, kept.combos[iChosen]);
    if (pNote->nPosition == -1) FingerSixNoteChord(g, kept.combos[iChosen]);
    return pNote->nString != -1;
}

namespace {

// Average hand value of an onset's notes, leaving out the group's own notes when asked.
bool OnsetHandTarget(const Note* pOnset, const Group& g, bool bSkipMembers, double& target)
{
    ChordSet set;
    long long nSum = 0;
    int nCount = 0;
    CollectOnsetOf(pOnset, kStopped, set);
    for (int i = 0; i < set.count; ++i) {
        const Note* n = NoteOf(pOnset, set.items[i]);
        if (bSkipMembers && IsMember(g, n)) continue;
        nSum += HandValue(n->nFret, n->nFinger);
        ++nCount;
    }
    if (nCount == 0) {
        CollectOnsetOf(pOnset, kPlacedNotOpen, set);
        for (int i = 0; i < set.count; ++i) {
            const Note* n = NoteOf(pOnset, set.items[i]);
            if (bSkipMembers && IsMember(g, n)) continue;
            nSum += n->nFinger == -1 ? n->nFret : HandValue(n->nFret, n->nFinger);
            ++nCount;
        }
    }
    if (nCount == 0) return false;
    target = static_cast<double>(nSum) / nCount;
    return true;
}

double AverageHand(const Group& g, const Combo& c)
{
    PositionCandidate p[kMaxGroup];
    PositionsOf(g, c, p);
    long long nSum = 0;
    for (int i = 0; i < g.n; ++i) nSum += HandValue(p[i].nFret, p[i].nFinger);
    return static_cast<double>(nSum) / g.n;
}

// Narrowing steps that look at the context; -1 when none of them chose.
// Reading: the steps form one if/else-if chain on their conditions; an entered step that finds
// no target chooses nothing, and the selection goes on with the fallback steps.
int ChooseByContext(const Note* pNote, const Group& g, const Kept& kept)
{
    ChordSet set;
    auto byAverage = [&](const Combo& c) {
        int nCount = 0;
        return AverageOf(g, c, nCount);
    };
    auto byHand = [&](const Combo& c) { return AverageHand(g, c); };
    const Note* prev = NextOnsetNote(pNote, false);
    const Note* next = NextOnsetNote(pNote, true);
    if (CollectSimultaneous(pNote, kUnfingeredOffIndexOne, false, set) > 0) {
        double nSum = 0;
        for (int i = 0; i < set.count; ++i) nSum += set.items[i].positions[0].nFret;
        return Nearest(kept, nSum / set.count, byAverage);
    }
    if (CollectSimultaneous(pNote, kPlacedNotOpen, false, set) > 0) {
        int nSum = 0, nCount = 0;
        for (int i = 0; i < set.count; ++i) {
            if (IsMember(g, NoteOf(pNote, set.items[i]))) continue;
            nSum += set.items[i].positions[0].nFret;
            ++nCount;
        }
        if (nSum == 0) return -1;
        return Nearest(kept, static_cast<double>(nSum) / nCount, byAverage);
    }
    double target = 0;
    if (prev && prev->pMeasure == pNote->pMeasure)
        return OnsetHandTarget(prev, g, true, target) ? Nearest(kept, target, byHand) : -1;
    CollectOnsetOf(pNote, kAny, set);
    for (int i = 0; i < set.count; ++i)
        if (set.items[i].positions[0].nString != -1 && set.items[i].positions[0].nFret == 0)
            return LowestAverage(g, kept, false);
    if (next && next->pMeasure == pNote->pMeasure)
        return OnsetHandTarget(next, g, false, target) ? Nearest(kept, target, byHand) : -1;
    return -1;
}

// A single note before and after the chord that repeats keeps its string out of the chord.
void AvoidRepeatedNeighbourString(const Note* pNote, const Group& g, Kept& kept)
{
    ChordSet before, after;
    if (CollectAdjacentOnsetOf(pNote, false, kAny, before) != 1 ||
        CollectAdjacentOnsetOf(pNote, true, kAny, after) != 1)
        return;
    const PositionCandidate& a = before.items[0].positions[0];
    const PositionCandidate& b = after.items[0].positions[0];
    const Note* na = NoteOf(pNote, before.items[0]);
    const Note* nb = NoteOf(pNote, after.items[0]);
    if (na->nPitch != nb->nPitch || na->nDuration != nb->nDuration) return;
    if (!(a.nString == -1 || b.nString == -1 || a.nString == b.nString)) return;
    if (!(a.nFinger == -1 || b.nFinger == -1 || a.nFinger == b.nFinger)) return;
    if (a.nString == -1 && b.nString == -1) return;
    const int nString = a.nString != -1 ? a.nString : b.nString;
    RemoveIf(kept, [&](const Combo& c) {
        PositionCandidate p[kMaxGroup];
        PositionsOf(g, c, p);
        for (int i = 0; i < g.n; ++i)
            if (p[i].nString == nString) return true;
        return false;
    });
}

}  // namespace

// Fingered notes sounding together are placed as one chord shape that fits its surroundings.
bool FingeredChord(Note* pNote, Tuning t)
{
    if (pNote->nFinger < 1 || pNote->nString != -1) return false;
    ChordSet chord;
    SpanSet during;
    Group g;
    if (CollectSimultaneous(pNote, kFingerAtLeastOne, true, chord) >= 2) {
        for (int i = 0; i < chord.count; ++i)
            if (!AddToGroup(g, NoteOf(pNote, chord.items[i]), t, false)) return false;
    } else {
        // A combination covers at most six notes; a longer span is left to other rules.
        const int n = CollectDuring(pNote, kFingerAtLeastOne, true, true, during);
        if (n < 2 || n > kMaxGroup) return false;
        for (int i = 0; i < n; ++i)
            if (!AddToGroup(g, NoteOf(pNote, during.items[i]), t, false)) return false;
    }
    Kept kept;
    KeepStrictThenLoose(g, kMaxKeptHandShapes, kept);
    if (kept.n == 0) return false;
    // A string another sounding note holds is never taken, even when only one shape is left
    // (the choice among several starts with the same test).
    ChordSet placed;
    CollectSimultaneous(pNote, kPlaced, true, placed);
    RemoveIf(kept, [&](const Combo& c) {
        for (int i = 0; i < g.n; ++i)
            for (int j = 0; j < placed.count; ++j)
                if (placed.items[j].nOrdinal != g.notes[i]->nOrdinal &&
                    placed.items[j].positions[0].nString == g.cand[i].positions[c.idx[i]].nString)
                    return true;
        return false;
    });
    if (kept.n == 0) return false;
    int iChosen = 0;
    if (kept.n > 1) {
        iChosen = ChooseByContext(pNote, g, kept);
        if (iChosen < 0) {
            RemoveIf(kept, [&](const Combo& c) {
                int nSum = 0, nCount = 0;
                for (int i = 0; i < g.n; ++i) {
                    const int f = g.cand[i].positions[c.idx[i]].nFret;
                    if (f == 0) continue;
                    nSum += f;
                    ++nCount;
                }
                return nSum >= kHighShapeFret * nCount;
            });
            if (kept.n == 0) return false;
            if (kept.n > 1) AvoidRepeatedNeighbourString(pNote, g, kept);
            if (kept.n != 1) return false;
            iChosen = 0;
        }
    }
    PlaceGroup(g, kept.combos[iChosen]);
    return pNote->nString != -1;
}

// A chord that rings an open string is laid out as compactly as possible around it.
bool ChordWithOpenString(Note* pNote, Tuning t)
{
    if (pNote->nString != -1) return false;
    ChordSet others;
    if (CollectChord(pNote, kAny, false, others) <= 0) return false;
    bool bHasOpen = false;
    for (int i = 0; i < others.count; ++i) {
        const PositionCandidate& p = others.items[i].positions[0];
        if (p.nString != -1 && p.nFret != 0) return false;
        bHasOpen = bHasOpen || p.nFinger == 0;
    }
    if (!bHasOpen) return false;
    ChordSet s;
    CollectChord(pNote, kAny, true, s);
    Group g;
    for (int i = 0; i < s.count; ++i)
        if (!AddToGroup(g, NoteOf(pNote, s.items[i]), t, true)) return false;
    Combo a{}, b{};
    double bestSpan = kNoBest, bestSum = kNoBest;
    double spanOfB = 0;
    ForEachCombination(g, [&](const Combo& c) {
        PositionCandidate p[kMaxGroup];
        PositionsOf(g, c, p);
        if (HasStringClash(p, g.n)) return true;
        const double span = FretSpan(p, g.n);
        int nSum = 0;
        for (int i = 0; i < g.n; ++i) nSum += p[i].nFret;
        if (span < bestSpan) {
            bestSpan = span;
            a = c;
        }
        if (nSum < bestSum) {
            bestSum = nSum;
            b = c;
            spanOfB = span;
        }
        return true;
    });
    if (bestSpan >= kNoBest || bestSpan > kMaxChordSpan) return false;
    const bool bDifferent = !std::equal(a.idx, a.idx + g.n, b.idx);
    const Combo& chosen = bDifferent && std::fabs(spanOfB - bestSpan) <= 1 ? b : a;
    for (int i = 0; i < g.n; ++i)
        if (g.notes[i]->nString == -1 && g.notes[i]->nFinger == 0 && g.cand[i].positions[chosen.idx[i]].nFret != 0)
            return false;
    PlaceGroup(g, chosen);
    return pNote->nString != -1;
}

// A chord is placed near the frets where the neighbouring onset holds the hand.
bool ChordAgainstOnset(Note* pNote, Tuning t, OnsetSide side, NoteFilter context)
{
    if (pNote->nString != -1) return false;
    ChordSet ctx;
    if (CollectAdjacentOnsetOf(pNote, side == OnsetSide::Next, context, ctx) <= 0) return false;
    const int nTarget = ctx.items[0].positions[0].nFret;
    ChordSet s;
    CollectChord(pNote, kAny, true, s);
    const int nOpen = OpenStringOf(pNote->nPitch, t);
    // A lone note rings open when the hand is low anyway, if nothing holds the string. Reading: like
    // every rule whose action is "go to the open string", it does not apply to the upper note of a
    // close slur.
    if (s.count == 1 && (pNote->nFinger == -1 || pNote->nFinger == 0) && nOpen != -1 && nTarget <= 4 &&
        !IsUpperNoteOfCloseSlur(pNote) && PlaceNote(pNote, nOpen, 0))
        return true;
    Group g;
    for (int i = 0; i < s.count; ++i)
        if (!AddToGroup(g, NoteOf(pNote, s.items[i]), t, true)) return false;
    if (g.n == 0) return false;
    Kept kept;
    if (!KeepOnDistinctStrings(g, kMaxChordSpan, kept)) return false;
    // The bass strings ring open when they can.
    if (nOpen >= 3) {
        auto nOpenAtZero = [&](const Combo& c) { return g.cand[0].positions[c.idx[0]].nFret == 0; };
        if (std::any_of(kept.combos, kept.combos + kept.n, nOpenAtZero))
            RemoveIf(kept, [&](const Combo& c) { return !nOpenAtZero(c); });
    }
    const int iChosen = Nearest(kept, nTarget, [&](const Combo& c) {
        int nCount = 0;
        return AverageOf(g, c, nCount);
    });
    if (iChosen < 0) return false;
    const Combo& chosen = kept.combos[iChosen];
    for (int i = 0; i < g.n; ++i) {
        const PositionCandidate& p = g.cand[i].positions[chosen.idx[i]];
        const Note* n = g.notes[i];
        if (n->nString == -1 && ((p.nFret == 0 && n->nFinger > 0) || (p.nFret > 0 && n->nFinger == 0))) return false;
    }
    PlaceGroup(g, chosen);
    return pNote->nString != -1;
}

}  // namespace Fingering
