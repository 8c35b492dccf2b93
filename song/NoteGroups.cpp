/*
 * Reads and edits the signed values that tie notes into slur or slide groups, through a member
 * pointer so that one routine serves both kinds. A group is named k in its home measure and -k in
 * the next one, so counting, renaming and joining each look at one neighbouring measure with the
 * sign flipped.
 */
#include "song/NoteGroups.h"

#include <limits>

bool CarriesGroup(const Measure* pMeasure, GroupField field, int g)
{
    for (const Note* n = pMeasure ? pMeasure->pFirstNote : nullptr; n; n = n->pNext)
        if (n->*field == g) return true;
    return false;
}

int CountGroupMembers(Measure* pMeasure, GroupField field, int g, Note** ppOnly)
{
    int nCount = 0;
    auto count = [&](Measure* m, int value) {
        for (Note* n = m ? m->pFirstNote : nullptr; n; n = n->pNext)
            if (n->*field == value) {
                ++nCount;
                *ppOnly = n;
            }
    };
    count(pMeasure, g);
    // For g = -3 the partners carry 3 in the previous measure; for g = 3 they carry -3 in the
    // next.
    count(g < 0 ? pMeasure->pPrev : pMeasure->pNext, -g);
    // *ppOnly holds the last match seen, so it is cleared unless exactly one note matched.
    if (nCount != 1) *ppOnly = nullptr;
    return nCount;
}

void RenameGroupFrom(Note* pFrom, GroupField field, int gOld, int gNew)
{
    for (Note* n = pFrom; n; n = n->pNext)
        if (n->*field == gOld) n->*field = static_cast<std::int8_t>(gNew);
    const Measure* pNext = gOld > 0 ? pFrom->pMeasure->pNext : nullptr;
    for (Note* n = pNext ? pNext->pFirstNote : nullptr; n; n = n->pNext)
        if (n->*field == -gOld) n->*field = static_cast<std::int8_t>(-gNew);
}

int NewGroupValue(const Measure* pMeasure, GroupField field)
{
    constexpr int kMaxValue = std::numeric_limits<std::int8_t>::max();
    int nLargest = 0;
    for (const Note* n = pMeasure->pFirstNote; n; n = n->pNext)
        if (GroupValue(n, field) > nLargest) nLargest = GroupValue(n, field);
    // Once some note holds 127, a gap such as 2, left by a removed group, is reused if neither
    // measure still uses it.
    if (nLargest < kMaxValue) return nLargest + 1;
    for (int g = 1; g <= kMaxValue; ++g)
        if (!CarriesGroup(pMeasure, field, g) && !CarriesGroup(pMeasure->pNext, field, -g)) return g;
    return 0;
}

bool JoinGroup(Note* pNote, GroupField field, const Measure* pHome, int v)
{
    if (pNote->pMeasure != pHome && pNote->pMeasure != pHome->pNext) return false;
    pNote->*field = static_cast<std::int8_t>(pNote->pMeasure == pHome ? v : -v);
    return true;
}
