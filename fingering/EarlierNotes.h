#pragma once
// Links each note of a measure to the last earlier note of its pitch and length, for rules that look back.
#include <vector>

#include "song/Song.h"

namespace Fingering {

// While one lives, SamePitchBefore answers from its measure's links instead of walking back; pitches,
// lengths and the notes' order stay fixed while the rules run, so the links stay true.
class EarlierNotes {
public:
    explicit EarlierNotes(const Measure* pMeasure);
    ~EarlierNotes();
    EarlierNotes(const EarlierNotes&) = delete;
    EarlierNotes& operator=(const EarlierNotes&) = delete;

private:
    friend const Note* SamePitchBefore(const Note* pNote);
    void Link();  // on the first question: many measures ask none
    const Measure* m_pMeasure;
    int m_nFirstOrdinal;
    bool m_bLinked = false;
    std::vector<const Note*> m_notes;
    std::vector<int> m_before;  // index of the last earlier note of the same pitch and length, or -1
    EarlierNotes* m_pOuter;
};

// The last note before pNote in its measure with the same pitch and length, or null.
const Note* SamePitchBefore(const Note* pNote);

}  // namespace Fingering
