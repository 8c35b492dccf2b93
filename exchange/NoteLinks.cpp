#include "exchange/NoteLinks.h"

#include <algorithm>

bool GroupLinker::Link(Note* a, Note* b)
{
    if (a == b || m_next.count(a) || m_prev.count(b)) return false;
    m_next[a] = b;
    m_prev[b] = a;
    return true;
}

int GroupLinker::Assign()
{
    std::map<Measure*, int> largest;  // the largest value given in each measure
    for (const auto& [m, unused] : m_next)
        for (Note* n = m->pMeasure->pFirstNote; n; n = n->pNext)
            largest[m->pMeasure] = std::max<int>(largest[m->pMeasure], n->*m_pField);
    int nDropped = 0;
    for (const auto& [head, unused] : m_next) {
        if (m_prev.count(head)) continue;
        Measure* pHome = nullptr;  // the measure that names the current group
        int v = 0;
        for (Note* a = head; m_next.count(a); a = m_next[a]) {
            Note* b = m_next[a];
            if (pHome && (b->pMeasure == pHome || b->pMeasure == pHome->pNext)) {
                b->*m_pField = static_cast<std::int8_t>(b->pMeasure == pHome ? v : -v);
                continue;
            }
            // A new group begins at a when a is free (its link from before broke) and b lies
            // in a's measure or the next.
            const bool bFits = b->pMeasure == a->pMeasure || b->pMeasure == a->pMeasure->pNext;
            int& nLargest = largest[a->pMeasure];
            if (!bFits || (pHome && a->*m_pField != 0) || nLargest >= 127) {
                ++nDropped;
                pHome = nullptr;
                continue;
            }
            pHome = a->pMeasure;
            v = ++nLargest;
            a->*m_pField = static_cast<std::int8_t>(v);
            b->*m_pField = static_cast<std::int8_t>(b->pMeasure == pHome ? v : -v);
        }
    }
    return nDropped;
}
