/*
 * Gathers notes into slur or slide groups with a union-find over note pointers, then writes each
 * group's value into the chosen note field. Every Link must come before Assign. Assign walks each
 * set in start order and lets JoinGroup add notes to the current value; a note it refuses starts a
 * new value in its own measure and counts as left out.
 */
#include "exchange/NoteLinks.h"

#include <algorithm>
#include <vector>

Note* GroupLinker::Root(Note* n)
{
    // emplace makes an unseen note its own root; the recursive assignment then points every note
    // on the path straight at the root.
    Note*& p = m_parent.emplace(n, n).first->second;
    if (p != n) p = Root(p);
    return p;
}

void GroupLinker::Link(Note* a, Note* b)
{
    Note* ra = Root(a);
    Note* rb = Root(b);
    if (ra != rb) m_parent[rb] = ra;
}

int GroupLinker::Assign()
{
    std::map<Note*, std::vector<Note*>> groups;
    for (const auto& [n, unused] : m_parent) groups[Root(n)].push_back(n);
    int nDropped = 0;
    for (auto& [root, notes] : groups) {
        std::sort(notes.begin(), notes.end(), [&](const Note* a, const Note* b) { return m_startOf(a) < m_startOf(b); });
        Measure* pHome = nullptr;
        int v = 0;
        for (Note* n : notes) {
            if (pHome && JoinGroup(n, m_pField, pHome, v)) continue;
            // The first note, or one past the measure after the group's own: a group of its own.
            if (pHome) ++nDropped;
            v = NewGroupValue(n->pMeasure, m_pField);
            if (v == 0) {
                ++nDropped;
                pHome = nullptr;
                continue;
            }
            pHome = n->pMeasure;
            JoinGroup(n, m_pField, pHome, v);
        }
    }
    return nDropped;
}
