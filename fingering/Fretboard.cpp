/*
 * Fretboard arithmetic (the fret of a pitch on a string), note filters, and collectors that gather
 * the notes sounding with a note into fixed-capacity sets. Also here are position enumeration that
 * leaves out strings in use, hand-shape checks that return a fault code, and setters that change a
 * note only when its finger and fret agree. The collectors walk the measure's linked list from the
 * note in both directions. While a SoundingReach lives, backward walks stop at the earliest onset
 * that could still sound; otherwise they go to the start of the measure.
 */
#include "fingering/Fretboard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>

namespace Fingering {

int FretOnString(int nPitch, int nString, Tuning tuning)
{
    // A string outside the board gives -1, the same answer as an unreachable pitch.
    if (nString < 0 || nString >= kStrings) return -1;
    // A song file may hold any pitch and tuning: the difference is taken wide.
    const long long f = static_cast<long long>(nPitch) - tuning[nString];
    // For example, a pitch 5 above the string's tuning gives fret 5. A pitch below the string's
    // tuning, or more than kMaxFret above it, gives -1.
    return f >= 0 && f <= kMaxFret ? static_cast<int>(f) : -1;
}

int OpenStringOf(int nPitch, Tuning tuning)
{
    // The lowest-indexed string whose open pitch equals the pitch, or -1 if none does.
    for (int s = 0; s < kStrings; ++s)
        if (tuning[s] == nPitch) return s;
    return -1;
}

namespace {

// Longest duration per measure, owned by the live SoundingReach; null outside a run.
thread_local const std::unordered_map<const Measure*, long long>* t_pLongest = nullptr;

// Notes of the measure struck before this time cannot sound at the note's onset; LLONG_MIN
// outside a run, where nothing is known of the lengths.
long long EarliestSounding(const Note* pNote)
{
    if (!t_pLongest) return LLONG_MIN;
    const auto it = t_pLongest->find(pNote->pMeasure);
    // For example, with an onset at 96 and a longest duration of 48, the walk stops below 48. A
    // note struck earlier would need to be longer than any note in the measure to reach the onset.
    // A measure missing from the map gives no bound.
    return it == t_pLongest->end() ? LLONG_MIN : pNote->nStart - it->second;
}

}  // namespace

SoundingReach::SoundingReach(const CSong& song)
{
    // Heap map freed in the destructor, which also resets the pointer so EarliestSounding falls
    // back to no bound.
    auto* pLongest = new std::unordered_map<const Measure*, long long>;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext) {
        long long nLongest = 0;
        // An empty measure, or one with only non-positive durations, keeps a longest duration of
        // 0.
        for (const Note* n = m->pFirstNote; n; n = n->pNext) nLongest = std::max<long long>(nLongest, n->nDuration);
        (*pLongest)[m] = nLongest;
    }
    t_pLongest = pLongest;
}

SoundingReach::~SoundingReach()
{
    delete t_pLongest;
    t_pLongest = nullptr;
}

// An unknown filter value falls through to false.
bool Accepts(const Note* n, NoteFilter filter)
{
    switch (filter) {
    case kAny: return true;
    case kUserFingerAndString: return n->nUserFinger != -1 && n->nUserString != -1;
    case kUserStringOrOpen: return n->nUserString != -1 || n->nUserFinger == 0;
    case kFingeredAndPlaced: return n->nFinger != -1 && n->nString != -1;
    case kPlaced: return n->nString != -1;
    case kStopped: return n->nFinger != -1 && n->nString != -1 && n->nFinger != 0;
    case kFingered: return n->nFinger != -1;
    case kPlacedNotOpen: return n->nString != -1 && n->nFinger != 0;
    case kUnfingeredOffIndexOne: return n->nString != 1 && n->nFinger == -1;
    case kFingerAtLeastOne: return n->nFinger >= 1;
    }
    return false;
}

NoteCandidates RequestFor(const Note* pNote)
{
    // Value-initialised, so the count and all positions start at zero. Only the ordinal, pitch and
    // current finger are copied from the note.
    NoteCandidates e{};
    e.nOrdinal = pNote->nOrdinal;
    e.nPitch = pNote->nPitch;
    e.nRequestedFinger = pNote->nFinger;
    return e;
}

namespace {

// Appends a note as it stands; false when the set is full.
template <int kCapacity>
bool Add(NoteSet<kCapacity>& set, const Note* n)
{
    // A full set is left unchanged.
    if (set.count >= kCapacity) return false;
    NoteCandidates& e = set.items[set.count++];
    // The entry carries a single candidate: the note's present finger, fret and string.
    e = RequestFor(n);
    e.count = 1;
    e.positions[0] = {n->nFinger, n->nFret, n->nString};
    return true;
}

// Adds to a chord set; marks the overflow by a negative count.
bool AddChord(ChordSet& set, const Note* n)
{
    if (Add(set, n)) return true;
    // A count of -1 records the overflow until ChordResult reads it.
    set.count = -1;
    return false;
}

int ChordResult(ChordSet& set)
{
    if (set.count >= 0) return set.count;
    // On overflow the caller gets -1 and an emptied set, never a partial chord.
    set.count = 0;
    return -1;
}

int CollectAround(const Note* pNote, NoteFilter filter, bool bIncludeSelf, bool bHeldToo, ChordSet& set)
{
    set.count = 0;
    // The order of entries is the note itself, then later notes at the same onset, then earlier
    // notes walking back.
    if (bIncludeSelf && Accepts(pNote, filter) && !AddChord(set, pNote)) return ChordResult(set);
    for (const Note* n = pNote->pNext; n && n->nStart == pNote->nStart; n = n->pNext)
        if (Accepts(n, filter) && !AddChord(set, n)) return ChordResult(set);
    const long long nEarliest = bHeldToo ? EarliestSounding(pNote) : LLONG_MIN;
    // In chord mode the walk stops at the first earlier onset. In held mode it goes on until notes
    // start before the earliest sounding time.
    for (const Note* n = pNote->pPrev; n; n = n->pPrev) {
        if ((!bHeldToo && n->nStart < pNote->nStart) || n->nStart < nEarliest) break;
        const bool bSame = n->nStart == pNote->nStart;
        // For example, a note at 0 with length 48 is held at an onset of 24, because it ends after
        // 24.
        const bool bHeld = bHeldToo && n->nStart < pNote->nStart && NoteEnd(n) > pNote->nStart;
        if ((bSame || bHeld) && Accepts(n, filter) && !AddChord(set, n)) return ChordResult(set);
    }
    return set.count;
}

}  // namespace

int CollectSimultaneous(const Note* pNote, NoteFilter filter, bool bIncludeSelf, ChordSet& set)
{
    // This includes notes struck earlier that still sound at the onset.
    return CollectAround(pNote, filter, bIncludeSelf, true, set);
}

int CollectChord(const Note* pNote, NoteFilter filter, bool bIncludeSelf, ChordSet& set)
{
    // Only notes sharing the exact onset are collected.
    return CollectAround(pNote, filter, bIncludeSelf, false, set);
}

namespace {

const Note* FirstAt(const Measure* pMeasure, int nTime)
{
    // The first note in list order with exactly this start, or null when no note begins there.
    const Note* n = pMeasure->pFirstNote;
    while (n && n->nStart != nTime) n = n->pNext;
    return n;
}

}  // namespace

int CollectOnsetOf(const Note* pOnsetNote, NoteFilter filter, ChordSet& set)
{
    set.count = 0;
    for (const Note* n = OnsetFirst(pOnsetNote); n && n->nStart == pOnsetNote->nStart; n = n->pNext)
        if (Accepts(n, filter) && !AddChord(set, n)) return ChordResult(set);
    return set.count;
}

int CollectOnset(const Measure* pMeasure, int nTime, NoteFilter filter, ChordSet& set)
{
    set.count = 0;
    const Note* n = FirstAt(pMeasure, nTime);
    return n ? CollectOnsetOf(n, filter, set) : 0;
}

int CollectAdjacentOnsetOf(const Note* pOnsetNote, bool bForward, NoteFilter filter, ChordSet& set)
{
    set.count = 0;
    const Note* n = OnsetFirst(pOnsetNote);
    // Forward skips the rest of this onset to the next onset's first note. Backward steps to the
    // note just before this onset, and CollectOnsetOf then gathers that note's whole onset.
    if (bForward)
        while (n && n->nStart == pOnsetNote->nStart) n = n->pNext;
    else
        n = n->pPrev;
    // -1 means no neighbouring onset exists, while 0 means it exists but no note passes the
    // filter.
    if (!n) return -1;
    return CollectOnsetOf(n, filter, set);
}

int CollectAdjacentOnset(const Measure* pMeasure, int nTime, bool bForward, NoteFilter filter, ChordSet& set)
{
    set.count = 0;
    const Note* n = FirstAt(pMeasure, nTime);
    return n ? CollectAdjacentOnsetOf(n, bForward, filter, set) : -1;
}

int CollectDuring(const Note* pNote, NoteFilter filter, bool bIncludeSelf, bool bToNextOnset, SpanSet& set)
{
    set.count = 0;
    const long long nEnd = NoteEnd(pNote);
    bool bLimited = false;
    int nLimit = 0;
    // The cap is the next onset's start, and only when that onset is in the same measure. Notes
    // starting exactly at the cap are still taken.
    if (bToNextOnset) {
        const Note* next = NextOnsetNote(pNote, true);
        if (next && next->pMeasure == pNote->pMeasure) {
            bLimited = true;
            nLimit = next->nStart;
        }
    }
    for (const Note* n = bIncludeSelf ? pNote : pNote->pNext; n; n = n->pNext) {
        // The walk breaks at the first note starting at or after the end, so it treats the list as
        // ordered by start.
        if (n->nStart >= nEnd || (bLimited && n->nStart > nLimit)) break;
        if (Accepts(n, filter)) Add(set, n);  // a full set ignores further notes
    }
    return set.count;
}

int CollectHeldOver(const Note* pNote, NoteFilter filter, SpanSet& set)
{
    set.count = 0;
    // The walk begins at the note NextOnsetNote gives for false and goes back. It returns 0 when
    // there is none or when that note is in another measure.
    const Note* from = NextOnsetNote(pNote, false);
    if (!from || from->pMeasure != pNote->pMeasure) return 0;
    const long long nEarliest = EarliestSounding(pNote);
    for (const Note* n = from; n && n->nStart >= nEarliest; n = n->pPrev)
        if (NoteEnd(n) > pNote->nStart && Accepts(n, filter)) Add(set, n);
    return set.count;
}

int CollectNeighbours(const Note* pNote, NoteFilter filter, Neighbourhood where, SpanSet& set)
{
    // During takes the later notes that start while the note sounds, without the note itself. Any
    // other value copies the simultaneous chord, held notes included.
    if (where == Neighbourhood::During) return CollectDuring(pNote, filter, false, false, set);
    ChordSet chord;
    set.count = 0;
    CollectSimultaneous(pNote, filter, false, chord);
    for (int i = 0; i < chord.count; ++i) set.items[set.count++] = chord.items[i];
    return set.count;
}

namespace {

// Bit s set: a placed note on string s sounds with the note or starts while it sounds.
bool SoundsWith(const Note* o, const Note* pNote)
{
    // Same onset, struck earlier and still sounding, or struck later but before this note ends.
    return o->nStart == pNote->nStart || (o->nStart < pNote->nStart && NoteEnd(o) > pNote->nStart) ||
           (o->nStart > pNote->nStart && o->nStart < NoteEnd(pNote));
}

int HeldStrings(const Note* pNote)
{
    int nHeld = 0;
    auto hold = [&](const Note* o) {
        if (o->nString >= 0 && o->nString < kStrings && SoundsWith(o, pNote)) nHeld |= 1 << o->nString;
    };
    const long long nEarliest = EarliestSounding(pNote);
    // With no reach known, the whole measure is scanned except the note itself.
    if (nEarliest == LLONG_MIN) {  // outside a run the notes may stand in any order
        for (const Note* o = pNote->pMeasure->pFirstNote; o; o = o->pNext)
            if (o != pNote) hold(o);
        return nHeld;
    }
    for (const Note* o = pNote->pPrev; o && o->nStart >= nEarliest; o = o->pPrev) hold(o);
    // Forward, the walk takes the rest of the onset and every later note that starts before this
    // one ends.
    for (const Note* o = pNote->pNext; o && (o->nStart == pNote->nStart || o->nStart < NoteEnd(pNote)); o = o->pNext)
        hold(o);
    return nHeld;
}

template <int kCapacity>
bool HoldsHigherOffFirstString(const NoteSet<kCapacity>& set, const Note* pNote)
{
    for (int i = 0; i < set.count; ++i) {
        const NoteCandidates& e = set.items[i];
        const int s = e.positions[0].nString;
        // A higher-pitched neighbour that is on string 0 or not yet placed.
        if (e.nPitch > pNote->nPitch && (s == 0 || s == -1)) return true;
    }
    return false;
}

}  // namespace

bool EnumeratePositions(NoteCandidates& request, Tuning tuning, const Note* pExcludeFor)
{
    int nExcluded = 0;  // bit s: string s is not offered
    if (pExcludeFor) {
        nExcluded = HeldStrings(pExcludeFor);
        ChordSet chord;
        SpanSet during;
        CollectSimultaneous(pExcludeFor, kAny, false, chord);
        CollectDuring(pExcludeFor, kAny, false, false, during);
        // String 0 is also withheld when a higher note is on it or still unplaced.
        if (HoldsHigherOffFirstString(chord, pExcludeFor) || HoldsHigherOffFirstString(during, pExcludeFor))
            nExcluded |= 1;
    }
    const int nFinger = request.nRequestedFinger;
    // Finger 0 asks for open only, any finger other than 0 or -1 asks for stopped only, and -1
    // accepts either. For example, finger 2 with the pitch open on one string and at fret 5 on
    // another offers only fret 5.
    const bool bOpenOnly = nFinger == 0;
    const bool bStoppedOnly = nFinger != 0 && nFinger != -1;
    // Unused slots keep the requested finger with fret and string -1.
    for (PositionCandidate& p : request.positions) p = {nFinger, -1, -1};
    request.count = 0;
    for (int s = 0; s < kStrings; ++s) {
        if (nExcluded >> s & 1) continue;
        const int f = FretOnString(request.nPitch, s, tuning);
        if (f == -1 || (bOpenOnly && f != 0) || (bStoppedOnly && f == 0)) continue;
        // An open position gets finger 0; a stopped one keeps the requested finger, which may be
        // -1.
        request.positions[request.count++] = {f == 0 ? 0 : nFinger, f, s};
        // An open-only request offers just the first open string found.
        if (bOpenOnly) break;
    }
    return request.count > 0;
}

namespace {

int PairCode(const PositionCandidate& a, const PositionCandidate& b, bool bStrict)
{
    // Codes: 1 for the same string, 2 for the same finger above 1 at one fret or, when strict, a
    // lower finger on a lower-indexed string at that fret, and 3 when the finger gap differs from
    // the fret gap by more than one. A pair with an unfingered note is 0 unless it shares a
    // string.
    if (a.nString == b.nString) return 1;
    if (a.nFinger == -1 || b.nFinger == -1) return 0;
    if (a.nFret == b.nFret) {
        if (a.nFinger == b.nFinger && a.nFinger > 1) return 2;
        // At one fret the finger number rises towards the higher-pitched strings.
        if (bStrict && a.nFinger != b.nFinger) {
            const PositionCandidate& lower = a.nFinger < b.nFinger ? a : b;
            const PositionCandidate& higher = a.nFinger < b.nFinger ? b : a;
            if (lower.nString < higher.nString) return 2;
        }
        return 0;
    }
    const int dFret = b.nFret - a.nFret;
    const long long dFinger = static_cast<long long>(b.nFinger) - a.nFinger;  // a fixed finger may be any value
    const PositionCandidate& lowFret = dFret > 0 ? a : b;
    const PositionCandidate& highFret = dFret > 0 ? b : a;
    // For example, finger 1 at fret 5 and finger 4 at fret 6 give a fret gap of 1 against a finger
    // gap of 3, which this exemption lets through.
    const bool bStretch14 = lowFret.nFinger == 1 && highFret.nFinger == 4 && highFret.nFret - lowFret.nFret == 1;
    // For example, finger 1 at fret 5 and finger 2 at fret 8 differ by 2, giving code 3.
    if (std::llabs(dFret - dFinger) > 1 && !bStretch14) return 3;
    if ((dFret > 0 && dFinger < 0) || (dFret < 0 && dFinger > 0)) return 4;
    return 0;
}

}  // namespace

int CheckHandShape(const PositionCandidate* p, int n, bool bStrict)
{
    const PositionCandidate* second = nullptr;
    const PositionCandidate* third = nullptr;
    for (int i = 0; i < n; ++i) {
        if (p[i].nFinger == 2) second = &p[i];
        if (p[i].nFinger == 3) third = &p[i];
    }
    // Code 6, fingers 2 and 3 stopped two or more frets apart, is checked before any pair. The
    // first pair fault in index order comes next, then the span.
    if (second && third && second->nFret > 0 && third->nFret > 0 && std::abs(second->nFret - third->nFret) >= 2)
        return 6;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (const int code = PairCode(p[i], p[j], bStrict)) return code;
    // The span counts frets inclusively: frets 3 and 8 span 6, giving code 5.
    if (FretSpan(p, n) >= 6) return 5;
    return 0;
}

int FretSpan(const PositionCandidate* p, int n)
{
    int nCounted = 0, lo = 0, hi = 0;
    for (int i = 0; i < n; ++i) {
        // Open and unplaced positions are ignored, and fewer than two stopped positions give a
        // span of 0.
        if (p[i].nFret == 0 || p[i].nString == -1) continue;
        if (nCounted == 0 || p[i].nFret < lo) lo = p[i].nFret;
        if (nCounted == 0 || p[i].nFret > hi) hi = p[i].nFret;
        ++nCounted;
    }
    return nCounted < 2 ? 0 : hi - lo + 1;
}

bool HasStringClash(const PositionCandidate* p, int n)
{
    // Unplaced positions never clash.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (p[i].nString != -1 && p[i].nString == p[j].nString) return true;
    return false;
}

bool StringHeld(const Note* pNote, int nString)
{
    return nString >= 0 && nString < kStrings && (HeldStrings(pNote) >> nString & 1);
}

bool FingerFitsFret(int nFinger, int nFret)
{
    // An unfingered note fits any fret. An unplaced fret refuses only the open finger. Otherwise
    // finger 0 must go with fret 0, so finger 0 at fret 3 is refused.
    if (nFinger == -1) return true;
    if (nFret == -1) return nFinger != 0;
    return (nFinger == 0) == (nFret == 0);
}

bool PlaceNote(Note* pNote, int nString, int nFret)
{
    // Staying on its own string skips the held check; moving to another string is refused if that
    // string is in use.
    if ((nString != pNote->nString && StringHeld(pNote, nString)) || !FingerFitsFret(pNote->nFinger, nFret))
        return false;
    pNote->nString = nString;
    pNote->nFret = nFret;
    // An unfingered note placed open takes finger 0.
    if (nFret == 0 && pNote->nFinger == -1) pNote->nFinger = 0;
    return true;
}

bool GiveFinger(Note* pNote, int nFinger)
{
    if (!FingerFitsFret(nFinger, pNote->nFret)) return false;
    pNote->nFinger = nFinger;
    return true;
}

bool TakePlayed(Note* pNote, const Note* pFrom)
{
    // Unlike PlaceNote, this checks the held string even when it is the note's own string, and
    // then copies string, fret and finger together.
    if (StringHeld(pNote, pFrom->nString) || !FingerFitsFret(pFrom->nFinger, pFrom->nFret)) return false;
    pNote->nString = pFrom->nString;
    pNote->nFret = pFrom->nFret;
    pNote->nFinger = pFrom->nFinger;
    return true;
}

}  // namespace Fingering
