#pragma once
// A generated song for the benchmarks: arpeggios over the whole neck, a bass note on every beat.
#include <string>

inline std::string GeneratedSongText(int nMeasures, int nNotesPerMeasure)
{
    static const int kPitches[] = {40, 52, 59, 64, 45, 57, 60, 64, 50, 57, 62, 65, 43, 55, 59, 67, 47, 54, 62, 66};
    const int nStep = 288 / nNotesPerMeasure;
    std::string text;
    int k = 0;
    for (int m = 0; m < nMeasures; ++m) {
        text += "measure 4/4\n";
        for (int i = 0; i < nNotesPerMeasure; ++i, ++k)
            text += "note " + std::to_string(kPitches[k % 20] + (m % 3)) + " start=" + std::to_string(i * nStep) +
                    " dur=" + std::to_string(nStep) + " y=100\n";
    }
    return text;
}
