/*
 * Keeps the song's states as steps that store only the differing middle of two byte states, found
 * by trimming the prefix and suffix they share. Undo and Redo rebuild the present by splicing a
 * step's before or after bytes into it. The saved index is noted before each move, so ModifiedAt
 * can scan the steps between present and saved. Record drops the redoable steps, then the oldest
 * ones until memory fits the budget.
 */
#include "document/UndoHistory.h"

#include <algorithm>

namespace {

using Bytes = CUndoHistory::Bytes;

// state with the part between its first nPrefix and last nSuffix bytes replaced by middle.
Bytes Splice(const Bytes& state, std::size_t nPrefix, std::size_t nSuffix, const Bytes& middle)
{
    Bytes out;
    out.reserve(nPrefix + middle.size() + nSuffix);
    // nPrefix plus nSuffix never exceeds state's size, because Record measured both within the
    // shorter of the two states.
    out.insert(out.end(), state.begin(), state.begin() + static_cast<std::ptrdiff_t>(nPrefix));
    out.insert(out.end(), middle.begin(), middle.end());
    out.insert(out.end(), state.end() - static_cast<std::ptrdiff_t>(nSuffix), state.end());
    return out;
}

}  // namespace

void CUndoHistory::Reset(Bytes state)
{
    m_present = std::move(state);
    m_steps.clear();
    m_nPresent = 0;
    m_nStepBytes = 0;
    m_nSaved = -1;
}

bool CUndoHistory::Record(Bytes state, int nMeasureIndex, bool bMarksModified, bool bPresentIsSaved)
{
    if (state == m_present) return false;
    // Runs before the present index moves, so the saved index names the state as it stood before
    // this change.
    NotePresentSaved(bPresentIsSaved);
    while (m_steps.size() > m_nPresent) {
        m_nStepBytes -= m_steps.back().before.size() + m_steps.back().after.size();
        m_steps.pop_back();
    }
    // A saved state among the forgotten ones can never be reached again.
    if (m_nSaved > static_cast<long long>(m_nPresent)) m_nSaved = -1;
    const Bytes& old = m_present;
    const std::size_t nShorter = std::min(old.size(), state.size());
    const std::size_t nPrefix = static_cast<std::size_t>(
        std::mismatch(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(nShorter), state.begin()).first - old.begin());
    // Limiting the back scan to nShorter - nPrefix keeps the suffix from overlapping the prefix.
    // For example, old "abab" and new "ab" give prefix 2, suffix 0, before "ab" and an empty
    // after.
    const std::size_t nSuffix = static_cast<std::size_t>(
        std::mismatch(old.rbegin(), old.rbegin() + static_cast<std::ptrdiff_t>(nShorter - nPrefix), state.rbegin()).first -
        old.rbegin());
    Step step{nPrefix,
              nSuffix,
              Bytes(old.begin() + static_cast<std::ptrdiff_t>(nPrefix), old.end() - static_cast<std::ptrdiff_t>(nSuffix)),
              Bytes(state.begin() + static_cast<std::ptrdiff_t>(nPrefix), state.end() - static_cast<std::ptrdiff_t>(nSuffix)),
              nMeasureIndex,
              bMarksModified};
    m_nStepBytes += step.before.size() + step.after.size();
    m_steps.push_back(std::move(step));
    m_present = std::move(state);
    ++m_nPresent;
    DropOldestPastBudget();
    return true;
}

CUndoHistory::Landing CUndoHistory::Undo(bool bPresentIsSaved)
{
    NotePresentSaved(bPresentIsSaved);
    const Step& step = m_steps[--m_nPresent];
    m_present = Splice(m_present, step.nPrefix, step.nSuffix, step.before);
    return {&m_present, step.nMeasureIndex, ModifiedAt(m_nPresent)};
}

CUndoHistory::Landing CUndoHistory::Redo(bool bPresentIsSaved)
{
    NotePresentSaved(bPresentIsSaved);
    const Step& step = m_steps[m_nPresent++];
    m_present = Splice(m_present, step.nPrefix, step.nSuffix, step.after);
    return {&m_present, step.nMeasureIndex, ModifiedAt(m_nPresent)};
}

std::size_t CUndoHistory::MemoryBytes() const
{
    return m_present.capacity() + m_nStepBytes + m_steps.size() * sizeof(Step);
}

void CUndoHistory::NotePresentSaved(bool bPresentIsSaved)
{
    if (bPresentIsSaved) m_nSaved = static_cast<long long>(m_nPresent);
}

bool CUndoHistory::ModifiedAt(std::size_t nIndex) const
{
    if (m_nSaved < 0) return true;
    const auto nSaved = static_cast<std::size_t>(m_nSaved);
    // Equal indices give an empty range, so the song counts as unmodified.
    const std::size_t lo = std::min(nIndex, nSaved), hi = std::max(nIndex, nSaved);
    return std::any_of(m_steps.begin() + static_cast<std::ptrdiff_t>(lo), m_steps.begin() + static_cast<std::ptrdiff_t>(hi),
                       [](const Step& s) { return s.bMarksModified; });
}

void CUndoHistory::DropOldestPastBudget()
{
    // Stops at the present state, so redo steps stay even when memory is still past the budget.
    // Each dropped step shifts every index down by one, and a saved index of 0 becomes -1.
    while (MemoryBytes() > kBudgetBytes && m_nPresent > 0) {
        m_nStepBytes -= m_steps.front().before.size() + m_steps.front().after.size();
        m_steps.pop_front();
        --m_nPresent;
        m_nSaved = m_nSaved > 0 ? m_nSaved - 1 : -1;
    }
}
