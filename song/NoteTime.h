#pragma once
// Where a note stands in time.
#include "song/Song.h"

// Where a note stops sounding; wide, since a song file may hold any start and length.
inline long long NoteEnd(const Note* pNote) { return static_cast<long long>(pNote->nStart) + pNote->nDuration; }
