#pragma once
// Staff rows and accidentals for a pitch: the inverse of the song's pitch rule.
#include "song/PitchRule.h"

// Spells the notes of one measure in list order, holding accidentals as the pitch rule does.
class MeasureSpeller {
public:
    MeasureSpeller(int nKeyType, int nKeyCount);
    // Row and accidental for nPitch; nPreferredRow (or -1) is tried first. Returns false when no
    // row can give the exact pitch after the notes before it (the nearest is given then).
    bool Spell(int nPitch, int nPreferredRow, int& nStaffY, Accidental& accidental);

private:
    int m_nKeyType;
    MeasureAlterations m_alterations;
};
