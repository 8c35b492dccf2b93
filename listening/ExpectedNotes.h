#pragma once
// The notes a student is expected to play, with their times as the player would sound them.
#include <vector>

class CSong;

struct ExpectedNote {
    int nMeasure;
    int nOrdinal;
    int nPitch;         // as it sounds: capo and octave shift included
    double dOnsetMs;    // from the start of the first measure played
    double dDurationMs;
};

struct ExpectedRange {
    int nTempo = 120;        // quarter notes per minute
    int nOctaveShift = 0;
    int nFirstMeasure = 1;   // the measures played, first..last; 0 for the song's last
    int nLastMeasure = 0;
};

// The note-ons of a fingered song (the event list's order and timing, half-speed passages
// included) that fall in the range; slide steps and display-only harmonics are not plucked.
std::vector<ExpectedNote> ExpectedNotes(CSong& song, const ExpectedRange& range);
