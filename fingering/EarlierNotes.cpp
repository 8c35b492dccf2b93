/*
 * Links each note of a measure to the last earlier note with the same pitch and length, so
 * look-back rules can jump between such notes instead of scanning backwards. Each object pushes
 * itself onto a per-thread chain when it is built and pops itself when it is destroyed, so objects
 * must end in reverse order of creation on their thread. For answers only from the innermost
 * object and only for notes of its measure. The links are built on the first question.
 */
#include "fingering/EarlierNotes.h"

#include <algorithm>

namespace Fingering {

namespace {

// Innermost live EarlierNotes on this thread, or null when none is alive.
thread_local EarlierNotes* t_pCurrent = nullptr;

}  // namespace

EarlierNotes::EarlierNotes(const Measure* pMeasure)
    : m_pMeasure(pMeasure),
      m_nFirstOrdinal(pMeasure->pFirstNote ? pMeasure->pFirstNote->nOrdinal : 0),
      m_pOuter(t_pCurrent)
{
    t_pCurrent = this;
}

void EarlierNotes::Link()
{
    m_bLinked = true;
    for (const Note* n = m_pMeasure->pFirstNote; n; n = n->pNext) m_notes.push_back(n);
    const int nNotes = static_cast<int>(m_notes.size());
    // Sorted by pitch and length, then by place, each note follows the one it links to.
    std::vector<int> order(nNotes);
    for (int i = 0; i < nNotes; ++i) order[i] = i;
    // The final tie on index keeps equal notes in list order. For example, notes of one pitch and
    // length at places 0, 3 and 5 sort next to each other as 0, 3, 5, which gives m_before[3] = 0
    // and m_before[5] = 3.
    std::sort(order.begin(), order.end(), [&](int i, int j) {
        const Note* a = m_notes[i];
        const Note* b = m_notes[j];
        if (a->nPitch != b->nPitch) return a->nPitch < b->nPitch;
        if (a->nDuration != b->nDuration) return a->nDuration < b->nDuration;
        return i < j;
    });
    m_before.assign(nNotes, -1);
    for (int k = 1; k < nNotes; ++k)
        if (SamePitchAndLength(m_notes[order[k - 1]], m_notes[order[k]])) m_before[order[k]] = order[k - 1];
}

EarlierNotes::~EarlierNotes() { t_pCurrent = m_pOuter; }

EarlierNotes* EarlierNotes::For(const Note* pNote)
{
    EarlierNotes* links = t_pCurrent;
    if (!links || links->m_pMeasure != pNote->pMeasure) return nullptr;
    if (!links->m_bLinked) links->Link();
    // This is computed wide, so an ordinal far from the first cannot overflow before the range
    // check.
    const long long i = static_cast<long long>(pNote->nOrdinal) - links->m_nFirstOrdinal;
    if (i < 0 || i >= static_cast<long long>(links->m_notes.size()) || links->m_notes[i] != pNote) return nullptr;
    return links;
}

}  // namespace Fingering
