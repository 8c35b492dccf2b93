// How far the first finger lies across the strings under a hand position the user fixed.
#include <algorithm>
#include <vector>

#include "song/Song.h"
#include "fingering/BarreExtent.h"

namespace {

constexpr int kNoHi = -1;
constexpr int kNoLo = 100;

struct TimedNote {
    Note* pNote;
    long long nTime;  // from the song's start, so runs compare times across measures (wide: a file may
                      // hold any length)
};

bool StoppedAtPosition(const Note* n) { return n->nFret == n->nPosition && n->nString >= 0; }
bool BelowPosition(const Note* n) { return n->nFret >= 0 && n->nFret < n->nPosition; }

// A run: the notes [first, last] since the last change of hand position.
struct Run {
    int nFirst = -1;
    int nLast = -1;
    int nPosition = -1;
    int nHi = kNoHi;
    int nLo = kNoLo;
};

// A note below the barre fret narrows the barre to the strings above it while it sounds, over
// the stopped notes that overlap it.
void NarrowAround(const std::vector<TimedNote>& notes, const Run& run, int k, int nExtent)
{
    const TimedNote& n = notes[k];
    const long long nEnd = n.nTime + n.pNote->nDuration;
    int from = k;
    int to = k;
    for (int i = run.nFirst; i < k; ++i) {
        const TimedNote& o = notes[i];
        if (StoppedAtPosition(o.pNote) && o.nTime + o.pNote->nDuration > n.nTime) {
            from = i;
            break;
        }
    }
    for (int i = run.nLast; i > k; --i) {
        const TimedNote& o = notes[i];
        if (StoppedAtPosition(o.pNote) && o.nTime < nEnd) {
            to = i;
            break;
        }
    }
    for (int i = from; i <= to; ++i) notes[i].pNote->nBarreExtent = nExtent;
}

void CloseRun(const std::vector<TimedNote>& notes, Run& run)
{
    if (run.nFirst < 0) return;
    int r = -1;
    if (run.nHi != kNoHi)
        r = run.nHi;
    else if (run.nLo != kNoLo && run.nLo - 1 >= 0)
        r = run.nLo - 1;
    if (r >= 0) {
        for (int i = run.nFirst; i <= run.nLast; ++i) notes[i].pNote->nBarreExtent = r;
        for (int i = run.nFirst; i <= run.nLast; ++i) {
            const Note* n = notes[i].pNote;
            // Unplaced notes (string -1) touch no string and leave the barre alone.
            if (BelowPosition(n) && n->nString >= 0 && n->nString <= r)
                NarrowAround(notes, run, i, std::max(n->nString - 1, 0));
        }
    }
    run = Run{};
}

void OpenRun(Run& run, int k, const Note* n)
{
    run.nFirst = run.nLast = k;
    run.nPosition = n->nPosition;
    run.nHi = kNoHi;
    run.nLo = kNoLo;
    if (n->nFret == n->nPosition) {
        if (n->nString >= 0) run.nHi = n->nString;
    } else if (BelowPosition(n)) {
        run.nLo = n->nString;
    }
}

}  // namespace

void ComputeBarreExtent(CSong* pSong)
{
    std::vector<TimedNote> notes;
    long long base = 0;
    for (Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) {
        for (Note* n = m->pFirstNote; n; n = n->pNext) {
            n->nBarreExtent = -1;
            notes.push_back({n, base + n->nStart});
        }
        base += MeasureLength(m);
    }
    Run run;
    for (int k = 0; k < static_cast<int>(notes.size()); ++k) {
        const Note* n = notes[k].pNote;
        if (n->nPosition == -1) {
            CloseRun(notes, run);
            continue;
        }
        if (run.nFirst < 0 || n->nPosition != run.nPosition) {
            CloseRun(notes, run);
            OpenRun(run, k, n);
            continue;
        }
        if (n->nFret == run.nPosition) {
            if (n->nString < run.nLo) {
                run.nHi = std::max(run.nHi, n->nString);
            } else {
                CloseRun(notes, run);
                OpenRun(run, k, n);
            }
        } else if (BelowPosition(n)) {
            if (run.nHi < n->nString) {
                run.nLo = std::min(run.nLo, n->nString);
            } else {
                CloseRun(notes, run);
                OpenRun(run, k, n);
            }
        }
        run.nLast = k;
    }
    CloseRun(notes, run);
}
