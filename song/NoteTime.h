#pragma once
// Where a note stands in time and among its neighbours.
#include "song/Song.h"

// Where a note stops sounding; wide, since a song file may hold any start and length.
inline long long NoteEnd(const Note* pNote) { return static_cast<long long>(pNote->nStart) + pNote->nDuration; }

// The note with an ordinal: this measure, then each following one, then each preceding one.
Note* FindNoteByOrdinal(const Measure* pMeasure, int nOrdinal);
// The note of an ordinal, walked to from a note near it (ordinals rise along a measure).
Note* FindNoteNear(const Note* pNear, int nOrdinal);
// The first note of a note's onset in the measure's order.
const Note* OnsetFirst(const Note* pNote);
// The first note of the next (previous) onset, crossing into the neighbouring measure.
Note* NextOnsetNote(const Note* pNote, bool bForward);
