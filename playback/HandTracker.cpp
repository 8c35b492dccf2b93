// The fingerboard display tracker.
#include "playback/HandTracker.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "playback/EventList.h"

namespace {

// String indexes run 0..5; slot 6 of FingerboardState, the unplaced slot, lies outside this range
// and is skipped wherever it is bounded.
constexpr int kStrings = 6;
// At most six entries per finger are gathered, matching the six string and state entries of a
// FingerDisplay; any further marks of that finger are dropped.
constexpr int kMaxEntries = 6;

struct FingerEntry {
    int nFret;
    int nString;
    int nState;
};

struct FingerList {
    int nCount;
    FingerEntry entries[kMaxEntries];
};

// A free finger's next note-on, taken from the events after the current step; nTime sets the order
// in which candidates are tried.
struct Candidate {
    int nOrdinal;
    int nFinger;
    int nFret;
    int nString;
    int nTime;
};

// A slot holds at most four marks; a fifth is dropped without notice, so later lookups simply do
// not find it.
void AddMark(FingerboardSlot& slot, const FingerMark& mark)
{
    if (slot.nCount < 4) slot.marks[slot.nCount++] = mark;
}

void EraseMark(FingerboardSlot& slot, int i)
{
    std::copy(slot.marks + i + 1, slot.marks + slot.nCount, slot.marks + i);
    --slot.nCount;
}

// Only the first mark with this ordinal goes; barre marks carry -1 and are cleared by RemoveBarres
// instead.
void RemoveOrdinal(FingerboardSlot& slot, int nOrdinal)
{
    for (int i = 0; i < slot.nCount; ++i)
        if (slot.marks[i].nOrdinal == nOrdinal) {
            EraseMark(slot, i);
            return;
        }
}

// Walks each slot backwards so that erasing a mark does not skip the one that slides into its
// place.
void RemoveBarres(FingerboardState& state)
{
    for (FingerboardSlot& slot : state.slots)
        for (int i = slot.nCount - 1; i >= 0; --i)
            if (slot.marks[i].nState == kMarkBarre) EraseMark(slot, i);
}

bool IsUnplaced(const PlayEvent* e)
{
    return e->nFinger == -1 || e->nFret == -1 || e->nString < 0 || e->nString >= kStrings;
}

// Per finger 1..4, its marks with the highest string index first.
void BuildFingerLists(const FingerboardState& state, FingerList lists[4])
{
    for (int k = 0; k < 4; ++k) lists[k].nCount = 0;
    // Strings are visited from index 5 down, so entries[0] of a finger is its mark on the highest
    // string index, whose fret ComputeHandDisplay shows; the unplaced slot and fingers outside
    // 1..4 are left out.
    for (int s = kStrings - 1; s >= 0; --s)
        for (int i = 0; i < state.slots[s].nCount; ++i) {
            const FingerMark& m = state.slots[s].marks[i];
            if (m.nFinger < 1 || m.nFinger > 4) continue;
            FingerList& list = lists[m.nFinger - 1];
            if (list.nCount < kMaxEntries) list.entries[list.nCount++] = {m.nFret, s, m.nState};
        }
}

// Whether a free finger can already sit at its next note without disturbing the hand.
bool Compatible(const FingerboardState& state, const Candidate& c)
{
    // The string sounds from its highest stopped fret; slide steps may lie below the nut.
    const FingerboardSlot& slot = state.slots[c.nString];
    std::optional<int> highest;
    for (int i = 0; i < slot.nCount; ++i) {
        const FingerMark& m = slot.marks[i];
        if (m.nState == kMarkBarre) continue;
        if (m.nFret == c.nFret) return false;
        highest = std::max(highest.value_or(m.nFret), m.nFret);
    }
    // Example: marks at frets 3 and 5 give highest 5; a candidate at fret 4 passes, one at 7 does
    // not.
    if (highest && c.nFret >= *highest) return false;
    // The finger's own marks count too: it cannot be at its next note and at its barre at once.
    FingerList lists[4];
    BuildFingerLists(state, lists);
    const int n = c.nFinger;
    for (int b = 1; b <= 4; ++b) {
        for (int i = 0; i < lists[b - 1].nCount; ++i) {
            const FingerEntry& e = lists[b - 1].entries[i];
            // Fingers keep their order along the neck: a lower finger may not be at a higher fret
            // than the candidate, nor a higher finger at a lower one.
            if ((b < n && e.nFret > c.nFret) || (b > n && e.nFret < c.nFret)) return false;
            if (e.nFret == c.nFret) {
                // At the same fret, a lower finger may not lie on a lower string index than the
                // candidate, nor a higher finger on a higher index.
                if ((b < n && e.nString < c.nString) || (b > n && e.nString > c.nString)) return false;
            } else if (std::abs(e.nFret - (c.nFret + (b - n))) > 1) {
                return false;
            }
        }
    }
    return true;
}

// A candidate becomes an anticipated mark on its string; it replaces a barre mark at its fret, but
// an existing pressed or anticipated mark there stays, and a full slot drops it.
void Merge(FingerboardState& state, const std::vector<Candidate>& accepted)
{
    for (const Candidate& c : accepted) {
        FingerboardSlot& slot = state.slots[c.nString];
        const FingerMark mark{c.nOrdinal, c.nFinger, c.nFret, kMarkAnticipated};
        auto* at = std::find_if(slot.marks, slot.marks + slot.nCount, [&](const FingerMark& m) { return m.nFret == c.nFret; });
        if (at == slot.marks + slot.nCount)
            AddMark(slot, mark);
        else if (at->nState == kMarkBarre)
            *at = mark;
    }
}

// The next note of each free finger, unless an unplaced event comes first.
std::vector<Candidate> FindCandidates(const FingerboardState& state, const PlayEvent* pNext)
{
    std::vector<Candidate> candidates;
    // While an event without finger or fret sounds, no finger is anticipated.
    if (state.slots[kUnplacedSlot].nCount != 0) return candidates;
    // Indexed by finger number, entry 0 unused; a finger with any mark is not free, barre marks
    // counting for finger 1.
    bool bUsed[5] = {};
    for (const FingerboardSlot& slot : state.slots)
        for (int i = 0; i < slot.nCount; ++i)
            if (slot.marks[i].nFinger >= 1 && slot.marks[i].nFinger <= 4) bUsed[slot.marks[i].nFinger] = true;
    for (int f = 1; f <= 4; ++f) {
        if (bUsed[f]) continue;
        for (const PlayEvent* e = pNext; e; e = e->pNext) {
            // Such an event before a searched finger's next note empties the whole result,
            // dropping candidates already found for lower fingers too.
            if (e->nFinger == -1 || e->nFret == -1) return {};
            if (e->nKind == kEventOff || e->nFinger != f) continue;
            // Only the finger's first note-on counts: on no string, or on string index 5 for a
            // finger other than 1, the finger gets no candidate.
            if (e->nString >= 0 && e->nString < kStrings && (e->nString != 5 || f == 1))
                candidates.push_back({e->nOrdinal, f, e->nFret, e->nString, e->nTime});
            break;
        }
    }
    // Earliest note first, equal times in finger order; AcceptCandidates tries them in this order,
    // so earlier notes claim room first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.nTime < y.nTime; });
    return candidates;
}

std::vector<Candidate> AcceptCandidates(const FingerboardState& state, const PlayEvent* pNext)
{
    std::vector<Candidate> accepted;
    for (const Candidate& c : FindCandidates(state, pNext)) {
        // Each candidate is tested on a copy holding every earlier accepted candidate, then again
        // after every time step before its own note; it is accepted only if it stays compatible at
        // each.
        FingerboardState copy = state;
        Merge(copy, accepted);
        bool ok = Compatible(copy, c);
        for (const PlayEvent* e = pNext; ok && e && e->nTime < c.nTime;) {
            e = ApplyTimeStep(e, copy);
            ok = Compatible(copy, c);
        }
        if (ok) accepted.push_back(c);
    }
    return accepted;
}

// Idle fingers hover next to the busy ones, as a relaxed hand holds them.
class IdlePlacer {
public:
    explicit IdlePlacer(HandDisplay& hand) : m_hand(hand) {}

    // Blocks run for fingers 1, 4, 2, then 3, and each Place makes its finger busy for later
    // blocks: after the first block finger 1 is shown and after the second finger 4, so later
    // blocks may read their frets; afterwards all four are shown.
    void Run()
    {
        if (!Busy(1) && !Busy(2) && !Busy(3) && !Busy(4)) return;
        if (!Busy(1)) {
            if (Busy(2)) {
                // Count includes finger 2: alone at its fret, finger 1 joins it there, otherwise
                // finger 1 goes one fret lower.
                Place(1, Count(Fret(2)) < 2 ? Fret(2) : Fret(2) - 1, Str(2) - 1);
            } else if (Busy(3)) {
                Place(2, Count(Fret(3)) < 2 ? Fret(3) : Fret(3) - 1, Str(3) + 1);
                Place(1, Fret(3) - 1, Str(2) - 1);
            } else if (Busy(4)) {
                Place(3, Fret(4), Str(4) + 1);
                Place(2, Fret(4) - 1, Str(3) + 1);
                Place(1, Fret(4) - 1, Str(2) - 1);
            }
        }
        if (!Busy(4)) {
            if (Busy(3)) {
                Place(4, Fret(3) + 1, Str(3) - 1);
            } else if (Busy(2)) {
                Place(3, Fret(2) + 1, Str(2) - 1);
                Place(4, Fret(2) + 1, Str(3) - 1);
            } else if (Busy(1)) {
                Place(2, Fret(1) + 1, Str(1) + 1);
                Place(3, Fret(1) + 1, Str(2) - 1);
                Place(4, Fret(1) + 2, Str(3) - 1);
            }
        }
        if (!Busy(2)) {
            if (Busy(3)) {
                // Example: finger 1 at fret 5 and finger 3 at fret 6 put finger 2 at fret 5 when
                // another finger shares fret 6, else at 6.
                int f = Fret(1) + 1;
                if (Fret(3) == Fret(1))
                    f = Fret(1);
                else if (Fret(3) == Fret(1) + 1)
                    f = Count(Fret(3)) > 1 ? Fret(1) : Fret(3);
                Place(2, f, Str(3) + 1);
            } else {
                // Fingers 2 and 3 take the frets one and two above finger 1, squeezed when finger
                // 4 is closer: finger 1 at fret 3 and finger 4 at fret 5 put both at fret 4.
                int f2 = Fret(1) + 1, f3 = Fret(1) + 2;
                if (Fret(4) == Fret(1))
                    f2 = f3 = Fret(1);
                else if (Fret(4) == Fret(1) + 1)
                    f2 = Fret(1), f3 = Fret(4);
                else if (Fret(4) == Fret(1) + 2)
                    f2 = f3 = Fret(1) + 1;
                Place(3, f3, Str(4) + 1);
                Place(2, f2, Str(3) + 1);
            }
        }
        if (!Busy(3) && Busy(4))
            Place(3, (Fret(4) == Fret(2) || Fret(4) == Fret(2) + 1) ? Fret(4) : Fret(2) + 1, Str(4) + 1);
        // Reading "above" as a higher string index: a hovering finger never lies past finger 2.
        for (int k : {1, 3, 4})
            if (Hovering(k) && Str(k) > Str(2)) m_hand.fingers[k - 1].strings[0] = Str(2);
    }

private:
    FingerDisplay& F(int k) { return m_hand.fingers[k - 1]; }
    bool Busy(int k) { return F(k).nFret != kNotShown; }
    bool Hovering(int k) { return F(k).states[0] == kMarkHovering; }
    int Fret(int k) { return F(k).nFret; }
    int Str(int k) { return F(k).strings[0]; }
    // How many of the four fingers are shown at this fret, any finger already there included.
    int Count(int nFret)
    {
        return static_cast<int>(std::count_if(m_hand.fingers, m_hand.fingers + 4,
                                              [nFret](const FingerDisplay& f) { return f.nFret == nFret; }));
    }
    // Sets only entry 0; the finger had no list entries, so the rest stay kNotShown. The string is
    // clamped to 0..5, the fret is not.
    void Place(int k, int nFret, int nString)
    {
        F(k).nFret = nFret;
        F(k).strings[0] = std::clamp(nString, 0, kStrings - 1);
        F(k).states[0] = kMarkHovering;
    }

    HandDisplay& m_hand;
};

// nSlot ranks a finger among those at its fret, in finger order: alone 2, two 1 and 2, three 3..5,
// four 6..9; a lone hovering finger 4 takes 1, a hidden finger 0. Example: fingers 2 and 3 alone
// at fret 7 get slots 1 and 2, each group holding indexes 1 and 2.
void AssignSlotsAndGroups(HandDisplay& hand)
{
    static const int kSlots[4][4] = {{2}, {1, 2}, {3, 4, 5}, {6, 7, 8, 9}};
    for (int k = 0; k < 4; ++k) {
        FingerDisplay& f = hand.fingers[k];
        std::fill(f.group, f.group + 4, -1);
        if (f.nFret == kNotShown) {
            f.nSlot = 0;
            continue;
        }
        int h = 0, j = 0;
        for (int i = 0; i < 4; ++i)
            if (hand.fingers[i].nFret == f.nFret) {
                f.group[h++] = i;
                if (i < k) ++j;
            }
        f.nSlot = (k == 3 && h == 1 && f.states[0] == kMarkHovering) ? 1 : kSlots[h - 1][j];
    }
}

}  // namespace

// Empties every slot, the unplaced one too; needed before the first ApplyTimeStep.
void ResetFingerboard(FingerboardState& state)
{
    for (FingerboardSlot& slot : state.slots) slot.nCount = 0;
}

const PlayEvent* ApplyTimeStep(const PlayEvent* pFirst, FingerboardState& state)
{
    const PlayEvent* e = pFirst;
    // pFirst must not be null; every event sharing its time is applied in list order.
    for (; e && e->nTime == pFirst->nTime; e = e->pNext) {
        // Cleared before each event, so only the step's last event can leave barre marks, and only
        // if it is a note-on with a barre.
        RemoveBarres(state);
        const bool bOn = e->nKind != kEventOff;
        // Events without a place on the fingerboard (string -1 too) share the seventh slot.
        FingerboardSlot& slot = state.slots[IsUnplaced(e) ? kUnplacedSlot : e->nString];
        if (!bOn) {
            // The slot is chosen from this event's own placement, so a note-off finds its mark
            // only when placed like its note-on.
            RemoveOrdinal(slot, e->nOrdinal);
            continue;
        }
        AddMark(slot, {e->nOrdinal, e->nFinger, e->nFret, kMarkPressed});
        if (IsUnplaced(e) || e->nBarreExtent == -1) continue;
        // Covers string indexes 0 through nBarreExtent, capped at 5, at fret nPosition; -1 means
        // no barre. Example: extent 2 at position 3 marks strings 0, 1 and 2 at fret 3 where that
        // fret is not already held.
        for (int s = 0; s <= std::min(e->nBarreExtent, kStrings - 1); ++s) {
            FingerboardSlot& other = state.slots[s];
            const bool bHeld = std::any_of(other.marks, other.marks + other.nCount,
                                           [&](const FingerMark& m) { return m.nFret == e->nPosition; });
            if (!bHeld) AddMark(other, {-1, 1, e->nPosition, kMarkBarre});
        }
    }
    return e;
}

void ComputeHandDisplay(const FingerboardState& state, const PlayEvent* pNext, HandDisplay& out)
{
    // Works on a copy, so anticipated marks enter only the picture, never the tracked state.
    FingerboardState merged = state;
    Merge(merged, AcceptCandidates(state, pNext));
    FingerList lists[4];
    BuildFingerLists(merged, lists);
    for (int k = 0; k < 4; ++k) {
        FingerDisplay& f = out.fingers[k];
        f.nFret = lists[k].nCount ? lists[k].entries[0].nFret : kNotShown;
        for (int i = 0; i < kMaxEntries; ++i) {
            const bool bEntry = i < lists[k].nCount;
            f.strings[i] = bEntry ? lists[k].entries[i].nString : kNotShown;
            f.states[i] = bEntry ? lists[k].entries[i].nState : kNotShown;
        }
    }
    // Idle placement changes frets, so it must run before slots and groups are assigned.
    IdlePlacer(out).Run();
    AssignSlotsAndGroups(out);
}

void StringSummary(const FingerboardState& state, int& nMask, int frets[6])
{
    // Barre marks and the unplaced slot are ignored. Example: marks only on strings 0 and 3 give
    // mask 9, the other frets kNotShown.
    nMask = 0;
    for (int s = 0; s < kStrings; ++s) {
        frets[s] = kNotShown;
        const FingerboardSlot& slot = state.slots[s];
        for (int i = 0; i < slot.nCount; ++i)
            if (slot.marks[i].nState != kMarkBarre) {
                nMask |= 1 << s;
                frets[s] = slot.marks[i].nFret;
                break;
            }
    }
}

void PackHandDisplay(const HandDisplay& hand, int nMask, const int frets[6], std::uint8_t out[handblock::kBytes])
{
    // Each value keeps its low byte; kNotShown (100) fits, and group is not packed.
    auto put = [&](int nAt, int v) { out[nAt] = static_cast<std::uint8_t>(v); };
    for (int k = 0; k < 4; ++k) {
        const FingerDisplay& f = hand.fingers[k];
        const int nRecord = handblock::Finger(k);
        put(nRecord + handblock::kFret, f.nFret);
        put(nRecord + handblock::kSlot, f.nSlot);
        for (int s = 0; s < kStrings; ++s) {
            put(nRecord + handblock::kStringEntries + s, f.strings[s]);
            put(nRecord + handblock::kStateEntries + s, f.states[s]);
        }
    }
    put(handblock::kSoundMask, nMask);
    for (int s = 0; s < kStrings; ++s) put(handblock::kStringFrets + s, frets[s]);
}
