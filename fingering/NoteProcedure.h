#pragma once
// The per-note procedure (a chain of placement rules, then a chain of finger rules), slur and
// slide propagation, and the rules that decide about one note at a time.
#include "fingering/Fretboard.h"

namespace Fingering {

void PlaceAndFingerNote(Note* pNote, Tuning tuning);
// True when the note was placed through its slur group.
bool PropagateLinks(Note* pNote, Tuning tuning);

bool HighFourthFingerNote(Note* pNote, Tuning tuning);
// Placement and fingering rule; reports whether it gave the note anything.
bool IdenticalNoteAtPreviousOnsets(Note* pNote);
bool OpenStringInChord(Note* pNote, Tuning tuning);
bool IdenticalEarlierNote(Note* pNote);
bool OpenString(Note* pNote, Tuning tuning);
bool FirstString(Note* pNote, Tuning tuning);
bool NextLowerString(Note* pNote, Tuning tuning);

}  // namespace Fingering
