#pragma once
// A group of up to six notes with their candidate positions, and the walk over every way of
// choosing one candidate per note (the first note's choice outermost).
#include "fingering/Fretboard.h"

namespace Fingering {

constexpr int kMaxGroup = kChordCapacity;

struct Group {
    int n = 0;
    Note* notes[kMaxGroup];
    NoteCandidates cand[kMaxGroup];
};

// Candidate indices, one per note of the group.
struct Combo {
    int idx[kMaxGroup];
};

// Adds a note: a placed note keeps its place as its only candidate, an unplaced one gets its
// positions (excluding its neighbours' strings when bExclude; strings held by sounding notes
// always). False when it has none.
bool AddToGroup(Group& g, Note* pNote, Tuning tuning, bool bExclude);

// Calls visit(const Combo&) for every combination until it returns false.
template <class Visit>
void ForEachCombination(const Group& g, Visit&& visit)
{
    if (g.n == 0) return;
    Combo c{};
    for (;;) {
        if (!visit(static_cast<const Combo&>(c))) return;
        int i = g.n - 1;
        while (i >= 0 && ++c.idx[i] >= g.cand[i].count) c.idx[i--] = 0;
        if (i < 0) return;
    }
}

void PositionsOf(const Group& g, const Combo& c, PositionCandidate* pOut);
// Average of the frets other than 0; nCount receives how many there were (0 gives 0.0).
double AverageNonzeroFret(const PositionCandidate* p, int n, int& nCount);
// Places every note of the group that has no string yet.
void PlaceGroup(const Group& g, const Combo& c);

}  // namespace Fingering
