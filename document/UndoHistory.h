#pragma once
// The states of the song along its changes, in the song file's form. Only the present state is
// kept whole; each step keeps the bytes it replaced and the bytes it wrote, between the part
// before and the part after that the two states share. An edit touches one measure or two, so a
// step costs about that much, whatever the song's length.
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/core/WinTypes.h"

class CUndoHistory {
public:
    using Bytes = std::vector<BYTE>;

    // Steps are dropped from the oldest end past this much memory.
    static constexpr std::size_t kBudgetBytes = std::size_t{24} << 20;

    // Where the history lands after a move: the state's bytes, the measure the step's change was
    // made in, and whether the song then differs from the saved file.
    struct Landing {
        const Bytes* pState;
        int nMeasureIndex;
        bool bModified;
    };

    // Forgets every step: the song stands at state.
    void Reset(Bytes state);
    // A change led from the present state to state; the steps that could have been redone are
    // forgotten. False, with nothing recorded, when the bytes did not change. bPresentIsSaved says
    // the present state is the saved file's (the document was not modified before the change).
    bool Record(Bytes state, int nMeasureIndex, bool bMarksModified, bool bPresentIsSaved);
    bool CanUndo() const { return m_nPresent > 0; }
    bool CanRedo() const { return m_nPresent < m_steps.size(); }
    // Call only when CanUndo / CanRedo.
    Landing Undo(bool bPresentIsSaved);
    Landing Redo(bool bPresentIsSaved);

    const Bytes& Present() const { return m_present; }
    std::size_t MemoryBytes() const;

private:
    struct Step {
        std::size_t nPrefix;  // bytes both states share at the front
        std::size_t nSuffix;  // and at the back
        Bytes before;         // the part between them in the state before the step
        Bytes after;          // and in the state after it
        int nMeasureIndex;
        bool bMarksModified;  // the change set the modified flag
    };

    // Remembers that the present state is the saved file's.
    void NotePresentSaved(bool bPresentIsSaved);
    // Whether the state at index differs from the saved one by a change that marks the song.
    bool ModifiedAt(std::size_t nIndex) const;
    void DropOldestPastBudget();

    Bytes m_present;
    std::deque<Step> m_steps;
    std::size_t m_nPresent = 0;  // steps applied: the present state's index
    std::size_t m_nStepBytes = 0;
    // Index of the state the saved file holds, or -1 when unknown or no longer reachable.
    long long m_nSaved = -1;
};
