#pragma once
// Staff rows and accidentals for a pitch: the inverse of the editor's pitch rule, which gives a
// note the natural pitch of its row altered by the key signature and by the accidentals held
// through the measure on that row's step and octave.
#include <array>

constexpr int kSpellRowCount = 31;     // rows 0 (highest) .. 30
constexpr int kSpellRowUnits = 10;     // nStaffY per row
constexpr int kAccSharp = 1, kAccFlat = -1, kAccNatural = 10;

// Natural sounding pitch of each row: B5 (83) on row 0, one diatonic step lower per row.
constexpr std::array<int, kSpellRowCount> kSpellRowPitch = [] {
    std::array<int, kSpellRowCount> rows{};
    constexpr int kStepDown[7] = {1, 2, 2, 1, 2, 2, 2};  // semitones below C, D, E, F, G, A, B to the step under
    constexpr int kStepOfNatural[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    int p = 83;
    for (int r = 0; r < kSpellRowCount; ++r, p -= kStepDown[kStepOfNatural[p % 12]]) rows[r] = p;
    return rows;
}();

// Diatonic step (C D E F G A B = 0..6) of each pitch class, the sharp spelling for black keys.
constexpr int kStepOfPitchClass[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

// True between the lowest and the highest row's natural pitch: a sharp above the top row or a flat
// below the bottom one is not there in every key.
bool OnStaff(int nPitch);
// The pitch moved by octaves until OnStaff holds.
int MoveOntoStaff(int nPitch);
// The row of a natural pitch, -1 off the staff.
int RowOfNatural(int nPitch);

// Spells the notes of one measure in list order, holding accidentals as the pitch rule does.
class MeasureSpeller {
public:
    MeasureSpeller(int nKeyType, int nKeyCount);
    // Row and accidental for nPitch; nPreferredRow (or -1) is tried first. Returns false when no
    // row can give the exact pitch after the notes before it (the nearest is given then).
    bool Spell(int nPitch, int nPreferredRow, int& nStaffY, int& nAccidental);

private:
    int& Alteration(int nRow);
    int m_nKeyType;
    int m_alteration[8][7];
};
