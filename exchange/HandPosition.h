#pragma once
// The hand position as guitar music writes it: a Roman numeral for the fret under the first finger.
#include <string>

// "I" .. "XIX" for 1..19, empty otherwise.
std::string PositionNumeral(int nFret);
// The fret of a numeral "I" .. "XIX", else -1.
int PositionFromNumeral(const std::string& text);
