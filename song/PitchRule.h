#pragma once
// The staff's pitch rule: each row gives a natural pitch, altered by the key signature and by the
// accidentals held through the measure on that row's step and octave.
#include <array>

#include "song/Song.h"

constexpr int kStaffRowUnits = 10;  // nStaffY per row, and the score's pixels per row
constexpr int kStaffRowCount = 31;  // rows 0 (highest) .. 30

// Natural sounding pitch of each row (row = nStaffY / 10); guitar music sounds an octave below
// where it is written, so the top staff line (row 10), written F, sounds MIDI 65.
inline constexpr std::array<int, kStaffRowCount> kRowPitch = {83, 81, 79, 77, 76, 74, 72, 71, 69, 67, 65,
                                                             64, 62, 60, 59, 57, 55, 53, 52, 50, 48, 47,
                                                             45, 43, 41, 40, 38, 36, 35, 33, 31};

// Diatonic step (C D E F G A B = 0..6) of each pitch class, the sharp spelling for black keys.
inline constexpr int kStepOfPitchClass[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

// True between the lowest and the highest row's natural pitch: a sharp above the top row or a flat
// below the bottom one is not there in every key.
bool OnStaff(int nPitch);
// The pitch moved by octaves until OnStaff holds.
int MoveOntoStaff(int nPitch);
// The row of a natural pitch, -1 off the staff.
int RowOfNatural(int nPitch);

// The alteration in force after an accidental: a sharp or flat moves it one semitone at most and
// never past one, a natural one step back toward none.
int Alter(int nAlteration, Accidental accidental);

// The alterations in force through one measure, row by row: the key signature's at the downbeat,
// then each accidental's on its row's step and octave.
class MeasureAlterations {
public:
    MeasureAlterations(int nKeyType, int nKeyCount);
    // The alteration in force on a row (0 .. kStaffRowCount - 1).
    int& At(int nRow);

private:
    int m_alteration[8][7];  // by octave and step
};

// Gives each note of the measure on the staff its row's pitch under the rule, in list order. A
// note read from a file may stand off the staff: its pitch stays as stored.
void ApplyPitchRule(Measure* pMeasure);
