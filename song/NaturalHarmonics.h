#pragma once
// The natural harmonics a note can be given: choices 1..6, each the node fret touched and the
// sounding interval above the open string, in semitones. Entry 0 stands for no harmonic.
struct NaturalHarmonic {
    int nNodeFret;
    int nInterval;
};
inline constexpr NaturalHarmonic kNaturalHarmonics[7] = {{0, 0}, {3, 31}, {4, 28}, {5, 24}, {7, 19}, {9, 28}, {12, 12}};
inline constexpr int kNaturalHarmonicChoices = 6;
