#pragma once
// The rules that give a placed note its left-hand finger.
#include "fingering/Fretboard.h"

namespace Fingering {

enum class FingerSource { PreviousNote, NextNote, PreviousTwoOnsets, NextTwoOnsets };

bool FingerFromStopped(Note* pNote, Neighbourhood where);
bool FingerFromNeighbour(Note* pNote, FingerSource source);
bool IdenticalEarlierFinger(Note* pNote);
bool ChordFingering(Note* pNote);
bool LoneNotePlacement(Note* pNote, Tuning tuning);
bool FreeFingerChoice(Note* pNote);

// One chord's entries for the finger solver.
struct ChordEntry {
    int nOrdinal;
    int nFinger;
    int nFret;
    int nString;
    bool bBlocked[5];  // fingers held by later notes that begin while this one sounds
};
// Gives every unfingered entry a finger; false when the chord cannot be fingered.
bool SolveChordFingers(ChordEntry* pEntries, int n);

}  // namespace Fingering
