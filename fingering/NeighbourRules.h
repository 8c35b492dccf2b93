#pragma once
// Placement rules that read a note's place (and sometimes its finger) off the notes around it.
#include "fingering/Fretboard.h"

namespace Fingering {

// What a rule gave the note.
struct RuleOutcome {
    bool bPlaced = false;
    bool bFingered = false;
    bool Any() const { return bPlaced || bFingered; }
};

enum class OnsetStep { Previous, TwoBack, Next, TwoAhead };

RuleOutcome ShiftedShape(Note* pNote);
bool FingeredNoteBesideStopped(Note* pNote, Tuning tuning, Neighbourhood where);
bool UnfingeredNoteBesideStopped(Note* pNote, Tuning tuning, Neighbourhood where);
bool AverageOfNeighbouringFrets(Note* pNote, Tuning tuning, Neighbourhood where);
RuleOutcome ChordShapeRecall(Note* pNote);
bool RepeatedChord(Note* pNote);
bool NeighbourOnset(Note* pNote, Tuning tuning, OnsetStep step);

}  // namespace Fingering
