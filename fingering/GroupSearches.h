#pragma once
// The searches that place a whole run or chord at once: every combination of candidate positions,
// the ones a hand cannot play discarded, one chosen by a score.
#include "fingering/Fretboard.h"

namespace Fingering {

enum class OnsetSide { Previous, Next };

bool MelodicRun(Note* pNote, Tuning tuning);
bool SixNoteChord(Note* pNote, Tuning tuning);
bool FingeredChord(Note* pNote, Tuning tuning);
bool ChordWithOpenString(Note* pNote, Tuning tuning);
// Context: the neighbour onset's stopped notes (kPlacedNotOpen) or its placed notes (kPlaced).
bool ChordAgainstOnset(Note* pNote, Tuning tuning, OnsetSide side, NoteFilter context);

}  // namespace Fingering
