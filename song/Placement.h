#pragma once
// Where a new note may go: one row cannot hold two notes at once.
#include "song/Song.h"

// Whether a note of nDuration ticks starting at tick nStart on row nStaffY of the measure would
// start on or inside a note of that row, run into the next one, or start under the part of a
// note of the previous measure carried into this one.
bool PlacementCollides(const Measure* pMeasure, int nStart, int nStaffY, int nDuration);
