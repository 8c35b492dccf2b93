#pragma once
// The staff rows of the score: 10 units of nStaffY to a row, row 0 the highest.

// Natural sounding pitch of each row (row = nStaffY / 10); guitar music sounds an octave below
// where it is written, so the top staff line (row 10), written F, sounds MIDI 65.
inline constexpr int g_nRowPitch[31] = {83, 81, 79, 77, 76, 74, 72, 71, 69, 67, 65, 64, 62, 60, 59, 57,
                                        55, 53, 52, 50, 48, 47, 45, 43, 41, 40, 38, 36, 35, 33, 31};
constexpr int kStaffRowUnits = 10;
constexpr int kStaffRowCount = 31;
