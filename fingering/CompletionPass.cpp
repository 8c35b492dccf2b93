#include "fingering/CompletionPass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "song/Song.h"

namespace Fingering {

namespace {

constexpr int kMaxSearch = 20000;  // combinations tried for one onset and hand, a bound for hostile songs

bool Placed(const Note* n) { return n->nString >= 0 && n->nString < kStrings && n->nFret >= 0 && n->nFret <= kMaxFret; }
bool Linked(const Note* n) { return n->nSlurKey != -1 || n->nSlideKey != -1; }
bool UserValuesValid(const Note* n)
{
    return (n->nUserString == -1 || (n->nUserString >= 1 && n->nUserString <= kStrings)) && n->nUserFinger >= -1 &&
           n->nUserFinger <= 4;
}

// A note starting at an onset, with the onset's place in song time.
struct Onset {
    long long nTime;
    std::vector<Note*> notes;
};

std::vector<Onset> OnsetsOf(const CSong& song)
{
    std::vector<Onset> out;
    long long nMeasureStart = 0;
    for (const Measure* m = song.m_pFirstMeasure; m; nMeasureStart += MeasureLength(m), m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) {
            if (out.empty() || out.back().notes.front()->pMeasure != m || out.back().notes.front()->nStart != n->nStart)
                out.push_back({nMeasureStart + n->nStart, {}});
            out.back().notes.push_back(n);
        }
    return out;
}

// The index finger's fret averaged over the onset's stopped notes; false when it has none.
bool IndexOf(const Onset& o, double& index)
{
    long long nSum = 0;
    int nCount = 0;
    for (const Note* n : o.notes)
        if (Placed(n) && IsStoppedPlacement(PlacementOf(n))) {
            nSum += static_cast<long long>(n->nFret) - n->nFinger + 1;
            ++nCount;
        }
    if (nCount == 0) return false;
    index = static_cast<double>(nSum) / nCount;
    return true;
}

// The placements a note may take: the user's string and finger kept where fixed.
std::vector<PositionCandidate> Choices(const Note* n, Tuning t)
{
    std::vector<PositionCandidate> out;
    if (!UserValuesValid(n)) return out;
    for (int s = 0; s < kStrings; ++s) {
        if (n->nUserString != -1 && n->nUserString - 1 != s) continue;
        const int f = FretOnString(n->nPitch, s, t);
        if (f < 0) continue;
        if (f == 0) {
            if (n->nUserFinger == -1 || n->nUserFinger == 0) out.push_back({0, 0, s});
            continue;
        }
        for (int g = 1; g <= 4; ++g)
            if (n->nUserFinger == -1 || n->nUserFinger == g) out.push_back({g, f, s});
    }
    return out;
}

// Every note sounding with x, other than the first nSkip of skip, lets x stand at p.
bool Fits(const Note* x, const PositionCandidate& p, Note* const* skip = nullptr, size_t nSkip = 0)
{
    for (const Note* o = x->pMeasure->pFirstNote; o; o = o->pNext) {
        if (!SoundTogether(x, o) || !Placed(o) || std::find(skip, skip + nSkip, o) != skip + nSkip) continue;
        if (PairFault(p, PlacementOf(o)) != HandFault::None) return false;
    }
    return true;
}

// The hand at the nearest onset with stopped notes before onset k (or after), and when it plays.
struct Neighbour {
    bool bFound = false;
    double index = 0.0;
    long long nTime = 0;
};

// The nearest onset with stopped notes after each onset, as the song stands.
std::vector<Neighbour> HandsAfter(const std::vector<Onset>& onsets)
{
    std::vector<Neighbour> after(onsets.size());
    Neighbour next;
    for (size_t k = onsets.size(); k-- > 0;) {
        after[k] = next;
        Neighbour here;
        if ((here.bFound = IndexOf(onsets[k], here.index))) {
            here.nTime = onsets[k].nTime;
            next = here;
        }
    }
    return after;
}

struct HandAround {
    Neighbour before, after;
    long long nTime;
};

constexpr double kLeapCost = 1000.0;

// Distance from the hand before (else after, else the first position); a leap within an eighth of
// either costs kLeapCost more.
double HandCost(const PositionCandidate& p, const HandAround& around)
{
    if (p.nFret == 0) return 0.0;
    const double index = p.nFret - p.nFinger + 1;
    const double hand = around.before.bFound ? around.before.index : around.after.bFound ? around.after.index : 1.0;
    double cost = std::fabs(index - hand) + 0.01 * p.nFret;
    for (const Neighbour* q : {&around.before, &around.after})
        if (q->bFound && std::llabs(q->nTime - around.nTime) <= kFastShiftGap && std::fabs(q->index - index) >= kFastShiftFrets)
            cost += kLeapCost;
    return cost;
}

void Set(Note* n, const PositionCandidate& p)
{
    n->nString = p.nString;
    n->nFret = p.nFret;
    n->nFinger = p.nFinger;
}

// The stopped notes sounding with n that may move to make room for it.
std::vector<Note*> MovableAround(const Note* n)
{
    std::vector<Note*> out;
    for (Note* o = n->pMeasure->pFirstNote; o && out.size() < 3; o = o->pNext)
        if (SoundTogether(n, o) && Placed(o) && o->nFret > 0 && o->nFinger > 0 && o->nUserFinger == -1 &&
            o->nUserString == -1 && !Linked(o) && o->nPosition == -1)
            out.push_back(o);
    return out;
}

// With n at p, every way the stopped notes sounding with it could lie: the one that passes every
// pair and changes least (a string or fret 2, a finger 1). False, changing nothing, where none passes.
bool MakeRoom(Note* n, const PositionCandidate& p, Tuning t, std::vector<Completed>& out)
{
    const std::vector<Note*> others = MovableAround(n);
    if (others.empty()) return false;
    std::vector<std::vector<PositionCandidate>> choices;
    std::vector<PositionCandidate> kept;
    // Only places a hand at p could hold with it: open, or within three frets of p's hand.
    const int nHand = p.nFret - p.nFinger;
    for (const Note* o : others) {
        kept.push_back(PlacementOf(o));
        std::vector<PositionCandidate> near;
        for (const PositionCandidate& q : Choices(o, t))
            if (q.nFret == 0 || std::abs(q.nFret - q.nFinger - nHand) <= 3) near.push_back(q);
        if (near.empty()) return false;
        choices.push_back(near);
    }
    const PositionCandidate before = PlacementOf(n);
    Set(n, p);
    std::vector<size_t> pick(others.size(), 0), best;
    int nBestChanges = 0;
    for (;;) {
        int nChanges = 0;
        for (size_t i = 0; i < others.size(); ++i) {
            const PositionCandidate& q = choices[i][pick[i]];
            Set(others[i], q);
            nChanges += q.nString != kept[i].nString ? 2 : q.nFinger != kept[i].nFinger ? 1 : 0;
        }
        if (best.empty() || nChanges < nBestChanges) {
            bool bPasses = Fits(n, p);
            for (Note* o : others) bPasses = bPasses && Fits(o, PlacementOf(o));
            if (bPasses) {
                best = pick;
                nBestChanges = nChanges;
            }
        }
        size_t i = 0;
        while (i < pick.size() && ++pick[i] == choices[i].size()) pick[i++] = 0;
        if (i == pick.size()) break;
    }
    for (size_t i = 0; i < others.size(); ++i) Set(others[i], best.empty() ? kept[i] : choices[i][best[i]]);
    if (best.empty()) {
        Set(n, before);
        return false;
    }
    for (size_t i = 0; i < others.size(); ++i)
        if (!(PlacementOf(others[i]).nString == kept[i].nString && PlacementOf(others[i]).nFinger == kept[i].nFinger))
            out.push_back({others[i]->nOrdinal, HandFault::Unfinished});
    return true;
}

// A finger, or a place and finger, for the notes the rules and the repair left open; where the
// note alone has none, the notes sounding with it may move.
void FinishNotes(const std::vector<Onset>& onsets, Tuning t, std::vector<Completed>& out)
{
    // In time order: what is finished before an onset stands as its hand before; after it, nothing
    // has changed yet.
    const std::vector<Neighbour> after = HandsAfter(onsets);
    Neighbour before;
    for (size_t k = 0; k < onsets.size(); ++k) {
        for (Note* n : onsets[k].notes) {
            const bool bUnfingered = Placed(n) && n->nFret > 0 && n->nFinger == -1;
            if (!bUnfingered && n->nString != -1) continue;
            const HandAround around{before, after[k], onsets[k].nTime};
            const std::vector<PositionCandidate> choices = Choices(n, t);
            const PositionCandidate* pBest = nullptr;
            double best = 0.0;
            auto choose = [&](bool bOwnStringOnly) {
                for (const PositionCandidate& p : choices) {
                    if ((bOwnStringOnly && p.nString != n->nString) || !Fits(n, p)) continue;
                    const double c = HandCost(p, around);
                    if (c < kLeapCost && (!pBest || c < best)) {
                        pBest = &p;
                        best = c;
                    }
                }
            };
            choose(bUnfingered);  // a finger on its own string first, where one fits
            if (!pBest && bUnfingered) choose(false);
            if (pBest) {
                Set(n, *pBest);
                out.push_back({n->nOrdinal, HandFault::Unfinished});
                continue;
            }
            for (const PositionCandidate& p : choices)
                if (p.nFret > 0 && HandCost(p, around) < kLeapCost && MakeRoom(n, p, t, out)) {
                    out.push_back({n->nOrdinal, HandFault::Unfinished});
                    break;
                }
        }
        Neighbour here;
        if ((here.bFound = IndexOf(onsets[k], here.index))) {
            here.nTime = onsets[k].nTime;
            before = here;
        }
    }
}

// The notes of an onset the shift repair may move: struck there, not linked, nothing fixed that
// decides them, no hand position marked.
bool Movable(const Note* n)
{
    return Placed(n) && !Linked(n) && n->nPosition == -1 && n->nUserFinger != 0 &&
           (n->nUserString == -1 || n->nUserFinger == -1);
}

// Places the onset's movable notes with the first finger at fret h, each where it passes with the
// notes sounding with it and with one another; open strings stay open. False, changing nothing,
// where no placement passes.
bool PlaceAtHand(Onset& o, int h, Tuning t)
{
    std::vector<Note*> moving;
    for (Note* n : o.notes)
        if (Movable(n) && n->nFret > 0) moving.push_back(n);
    if (moving.empty()) return false;
    std::vector<std::vector<PositionCandidate>> choices;
    for (Note* n : moving) {
        std::vector<PositionCandidate> c;
        for (const PositionCandidate& p : Choices(n, t))
            if (p.nFret > 0 && p.nFret - p.nFinger + 1 == h) c.push_back(p);
        if (c.empty()) return false;
        choices.push_back(c);
    }
    std::vector<PositionCandidate> old;
    for (Note* n : moving) old.push_back(PlacementOf(n));
    std::vector<size_t> pick(moving.size(), 0);
    // Depth-first over the notes: each set as chosen and tested against the ones set before it.
    size_t i = 0;
    for (int nTried = 0; nTried < kMaxSearch; ++nTried) {
        Set(moving[i], choices[i][pick[i]]);
        if (Fits(moving[i], choices[i][pick[i]], moving.data() + i + 1, moving.size() - i - 1)) {
            if (++i == moving.size()) return true;
            pick[i] = 0;
            continue;
        }
        while (++pick[i] == choices[i].size() && i > 0) --i;
        if (pick[i] == choices[i].size()) break;
    }
    for (size_t j = 0; j < moving.size(); ++j) Set(moving[j], old[j]);
    return false;
}

// Leaps in and out of onset k within an eighth, counted as the playability check counts them.
int LeapsAt(const std::vector<Onset>& onsets, const std::vector<size_t>& stopped, size_t i)
{
    int nLeaps = 0;
    double a = 0.0, b = 0.0;
    IndexOf(onsets[stopped[i]], b);
    if (i > 0 && onsets[stopped[i]].nTime - onsets[stopped[i - 1]].nTime <= kFastShiftGap &&
        IndexOf(onsets[stopped[i - 1]], a) && std::fabs(a - b) >= kFastShiftFrets)
        ++nLeaps;
    if (i + 1 < stopped.size() && onsets[stopped[i + 1]].nTime - onsets[stopped[i]].nTime <= kFastShiftGap &&
        IndexOf(onsets[stopped[i + 1]], a) && std::fabs(a - b) >= kFastShiftFrets)
        ++nLeaps;
    return nLeaps;
}

double Distance(const std::vector<Onset>& onsets, const std::vector<size_t>& stopped, size_t i)
{
    double d = 0.0, a = 0.0, b = 0.0;
    IndexOf(onsets[stopped[i]], b);
    if (i > 0 && IndexOf(onsets[stopped[i - 1]], a)) d += std::fabs(a - b);
    if (i + 1 < stopped.size() && IndexOf(onsets[stopped[i + 1]], a)) d += std::fabs(a - b);
    return d;
}

// Re-places onset i of the stopped onsets at the hand that leaps least; true when it leaps less.
bool EaseOnset(std::vector<Onset>& onsets, const std::vector<size_t>& stopped, size_t i, Tuning t,
               std::vector<Completed>& out)
{
    Onset& o = onsets[stopped[i]];
    std::vector<PositionCandidate> kept;
    for (const Note* n : o.notes) kept.push_back(PlacementOf(n));
    int nBestLeaps = LeapsAt(onsets, stopped, i);
    double bestDistance = Distance(onsets, stopped, i);
    int nBestHand = -1;
    for (int h = 1; h <= kMaxFret; ++h) {
        if (!PlaceAtHand(o, h, t)) continue;
        const int nLeaps = LeapsAt(onsets, stopped, i);
        const double d = Distance(onsets, stopped, i);
        if (nLeaps < nBestLeaps || (nLeaps == nBestLeaps && nBestHand != -1 && d < bestDistance)) {
            nBestLeaps = nLeaps;
            bestDistance = d;
            nBestHand = h;
        }
        for (size_t j = 0; j < o.notes.size(); ++j) Set(o.notes[j], kept[j]);
    }
    if (nBestHand == -1) return false;
    PlaceAtHand(o, nBestHand, t);
    for (size_t j = 0; j < o.notes.size(); ++j)
        if (PlacementOf(o.notes[j]).nFret != kept[j].nFret || PlacementOf(o.notes[j]).nString != kept[j].nString ||
            PlacementOf(o.notes[j]).nFinger != kept[j].nFinger)
            out.push_back({o.notes[j]->nOrdinal, HandFault::FastShift});
    return true;
}

void EaseFastShifts(std::vector<Onset>& onsets, Tuning t, std::vector<Completed>& out)
{
    std::vector<size_t> stopped;
    double unused = 0.0;
    for (size_t k = 0; k < onsets.size(); ++k)
        if (IndexOf(onsets[k], unused)) stopped.push_back(k);
    for (size_t i = 0; i + 1 < stopped.size(); ++i) {
        double a = 0.0, b = 0.0;
        IndexOf(onsets[stopped[i]], a);
        IndexOf(onsets[stopped[i + 1]], b);
        if (onsets[stopped[i + 1]].nTime - onsets[stopped[i]].nTime > kFastShiftGap || std::fabs(a - b) < kFastShiftFrets)
            continue;
        // The later onset moves first: the hand arrives where it already is.
        if (!EaseOnset(onsets, stopped, i + 1, t, out)) EaseOnset(onsets, stopped, i, t, out);
    }
}

}  // namespace

std::vector<Completed> CompleteFingering(CSong* pSong)
{
    std::vector<Completed> out;
    std::vector<Onset> onsets = OnsetsOf(*pSong);
    FinishNotes(onsets, pSong->m_nTuning, out);
    EaseFastShifts(onsets, pSong->m_nTuning, out);
    return out;
}

}  // namespace Fingering
