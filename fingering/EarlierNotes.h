#pragma once
// Links each note of a measure to the last earlier note of its pitch and length, for rules that look back.
#include <vector>

#include "fingering/MeasureStages.h"
#include "song/Song.h"

namespace Fingering {

// While one lives, FindSamePitchBefore follows its measure's links instead of walking back; pitches,
// lengths and the notes' order stay fixed while the rules run, so the links stay true.
class EarlierNotes {
public:
    explicit EarlierNotes(const Measure* pMeasure);
    ~EarlierNotes();
    EarlierNotes(const EarlierNotes&) = delete;
    EarlierNotes& operator=(const EarlierNotes&) = delete;

    // The links holding pNote, or null.
    static EarlierNotes* For(const Note* pNote);
    // pNote's place in the links (For returned them).
    int PlaceOf(const Note* pNote) const { return pNote->nOrdinal - m_nFirstOrdinal; }
    int Before(int nPlace) const { return m_before[nPlace]; }  // -1: none
    const Note* At(int nPlace) const { return m_notes[nPlace]; }

private:
    void Link();  // on the first question: many measures ask none
    const Measure* m_pMeasure;
    int m_nFirstOrdinal;
    bool m_bLinked = false;
    std::vector<const Note*> m_notes;
    std::vector<int> m_before;  // index of the last earlier note of the same pitch and length, or -1
    EarlierNotes* m_pOuter;
};

// The last note before pNote in its measure with the same pitch and length that accept takes, or null.
template <class Accept>
const Note* FindSamePitchBefore(const Note* pNote, Accept&& accept)
{
    if (const EarlierNotes* links = EarlierNotes::For(pNote)) {
        for (int j = links->Before(links->PlaceOf(pNote)); j >= 0; j = links->Before(j))
            if (accept(links->At(j))) return links->At(j);
        return nullptr;
    }
    for (const Note* s = pNote->pPrev; s; s = s->pPrev)
        if (SamePitchAndLength(s, pNote) && accept(s)) return s;
    return nullptr;
}

}  // namespace Fingering
