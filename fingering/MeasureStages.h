#pragma once
// The measure-level stages that open each pass: what the user fixed, notes only one string can
// play, marked hand positions, and repetition of earlier material.
#include "fingering/Fretboard.h"

namespace Fingering {

void InitialPlacement(Measure* pMeasure, Tuning tuning);
void HandPositionPlacement(Measure* pMeasure, Tuning tuning);
void CopyIdenticalMeasure(Measure* pMeasure);
void CopyMatchingRuns(Measure* pMeasure);
void CopyOpeningFigures(Measure* pMeasure);
void CopyRepeatedNotes(Measure* pMeasure);
void CopyThreeNoteFigures(Measure* pMeasure);
void CopyCommonTones(Measure* pMeasure);
void CopyRepeatedChords(Measure* pMeasure);

// -1 matches anything.
inline bool Compatible(int a, int b) { return a == -1 || b == -1 || a == b; }
inline bool SamePitchAndLength(const Note* a, const Note* b)
{
    return a->nPitch == b->nPitch && a->nDuration == b->nDuration;
}
inline bool CompatibleFingering(const Note* a, const Note* b)
{
    return Compatible(a->nFinger, b->nFinger) && Compatible(a->nString, b->nString);
}

// Copies a note's place, finger or string from an earlier played copy of it.
void RunCopy(const Note* pSource, Note* pTarget);

}  // namespace Fingering
