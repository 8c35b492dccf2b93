#include "fingering/EarlierNotes.h"

#include <unordered_map>

#include "fingering/MeasureStages.h"

namespace Fingering {

namespace {

thread_local EarlierNotes* t_pCurrent = nullptr;

}  // namespace

EarlierNotes::EarlierNotes(const Measure* pMeasure)
    : m_pMeasure(pMeasure),
      m_nFirstOrdinal(pMeasure->pFirstNote ? pMeasure->pFirstNote->nOrdinal : 0),
      m_pOuter(t_pCurrent)
{
    std::unordered_map<long long, int> last;
    for (const Note* n = pMeasure->pFirstNote; n; n = n->pNext) {
        const long long key = (static_cast<long long>(n->nPitch) << 32) ^ static_cast<unsigned>(n->nDuration);
        const auto [it, bNew] = last.try_emplace(key, static_cast<int>(m_notes.size()));
        m_before.push_back(bNew ? -1 : it->second);
        it->second = static_cast<int>(m_notes.size());
        m_notes.push_back(n);
    }
    t_pCurrent = this;
}

EarlierNotes::~EarlierNotes() { t_pCurrent = m_pOuter; }

const Note* SamePitchBefore(const Note* pNote)
{
    const EarlierNotes* index = t_pCurrent;
    if (index && index->m_pMeasure == pNote->pMeasure) {
        const long long i = static_cast<long long>(pNote->nOrdinal) - index->m_nFirstOrdinal;
        if (i >= 0 && i < static_cast<long long>(index->m_notes.size()) && index->m_notes[i] == pNote)
            return index->m_before[i] < 0 ? nullptr : index->m_notes[index->m_before[i]];
    }
    for (const Note* s = pNote->pPrev; s; s = s->pPrev)
        if (SamePitchAndLength(s, pNote)) return s;
    return nullptr;
}

}  // namespace Fingering
