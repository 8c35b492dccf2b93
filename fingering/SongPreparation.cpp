#include "fingering/SongPreparation.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "song/Song.h"

namespace Fingering {

namespace {

// Orders a measure's notes by onset, then pitch (equal notes keep their order), and relinks them.
void SortMeasure(Measure* m)
{
    std::vector<Note*> notes;
    for (Note* n = m->pFirstNote; n; n = n->pNext) notes.push_back(n);
    std::stable_sort(notes.begin(), notes.end(), [](const Note* a, const Note* b) {
        if (a->nStart != b->nStart) return a->nStart < b->nStart;
        return a->nPitch < b->nPitch;
    });
    m->pFirstNote = notes.empty() ? nullptr : notes.front();
    m->pLastNote = notes.empty() ? nullptr : notes.back();
    for (size_t i = 0; i < notes.size(); ++i) {
        notes[i]->pPrev = i > 0 ? notes[i - 1] : nullptr;
        notes[i]->pNext = i + 1 < notes.size() ? notes[i + 1] : nullptr;
    }
}

// A string number as an index; a file may hold any number, and the lowest stays lowest.
int StringIndex(int nUserString) { return nUserString == INT_MIN ? INT_MIN : nUserString - 1; }

}  // namespace

void PrepareSong(CSong* pSong)
{
    int nOrdinal = 0;
    for (Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) {
        SortMeasure(m);
        for (Note* n = m->pFirstNote; n; n = n->pNext) {
            n->nOrdinal = nOrdinal++;
            n->nSlurKey = GroupKey(m, n->chSlurGroup);
            n->nSlideKey = GroupKey(m, n->chSlideGroup);
            n->nFinger = n->nUserFinger;
            n->nString = n->nUserString == -1 ? -1 : StringIndex(n->nUserString);
            n->nFret = -1;
        }
    }
}

}  // namespace Fingering
