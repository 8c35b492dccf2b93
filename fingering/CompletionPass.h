#pragma once
// After the repair: what the rules left undone or too fast for a hand. A placed stopped note
// without finger takes one that passes every check with the notes sounding with it; a note the
// rules left unplaced takes a place (and finger) consistent with those notes; an onset whose hand
// leaps 5 frets or more within an eighth of its neighbour is re-placed nearer it. What the user
// fixed is kept; where nothing passes, the note stays as it was.
#include <vector>

#include "fingering/HandChecks.h"

class CSong;

namespace Fingering {

// A note the pass changed and why: FastShift for a leap, Unfinished for what the rules left open.
struct Completed {
    int nOrdinal;
    HandFault why;
};

std::vector<Completed> CompleteFingering(CSong* pSong);

}  // namespace Fingering
