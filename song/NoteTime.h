#pragma once
// Where notes stand in time: a note's end and the next onset either way.
#include "song/Song.h"

// Where a note stops sounding; wide, since a song file may hold any start and length.
inline long long NoteEnd(const Note* pNote) { return static_cast<long long>(pNote->nStart) + pNote->nDuration; }

// The first note of the next onset after the note's own (bForward) or the last of the one before,
// crossing into the neighbouring measure; null at either end of the song.
Note* NextOnsetNote(const Note* pNote, bool bForward);
