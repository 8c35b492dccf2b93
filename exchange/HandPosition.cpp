/*
 * Converts between frets 1 to 19 and Roman numerals through one table, whose index is the fret
 * minus one.
 */
#include "exchange/HandPosition.h"

#include <iterator>

namespace {

const char* const kNumerals[] = {"I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX", "X",
                                 "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX"};

}  // namespace

std::string PositionNumeral(int nFret)
{
    return nFret >= 1 && nFret <= static_cast<int>(std::size(kNumerals)) ? kNumerals[nFret - 1] : "";
}

int PositionFromNumeral(const std::string& text)
{
    // Linear search needing an exact, case-sensitive match; anything else gives -1.
    for (std::size_t i = 0; i < std::size(kNumerals); ++i)
        if (text == kNumerals[i]) return static_cast<int>(i) + 1;
    return -1;
}
