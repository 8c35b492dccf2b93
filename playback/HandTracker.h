#pragma once
// The left hand on the fingerboard while the event list is walked, and the picture of all four
// fingers (busy, hovering, or already moving to their next note) drawn at every time step.
#include <cstdint>

#include "playback/TrackFormat.h"

struct PlayEvent;

constexpr int kMarkPressed = 0;
constexpr int kMarkAnticipated = 1;
constexpr int kMarkBarre = 2;
constexpr int kMarkHovering = 3;  // in the picture only
constexpr int kNotShown = 100;    // fret, string or state entry left empty
constexpr int kUnplacedSlot = 6;  // the seventh slot: events without finger or fret

struct FingerMark {
    int nOrdinal;  // of the event that made it; -1 for barre marks
    int nFinger;
    int nFret;
    int nState;
};

struct FingerboardSlot {
    int nCount;
    FingerMark marks[4];
};

// One slot per string index 0..5, then the slot of events without finger or fret.
struct FingerboardState {
    FingerboardSlot slots[7];
};

struct FingerDisplay {
    int nFret;       // kNotShown: not drawn
    int nSlot;       // where among the fingers at its fret (0..9)
    int strings[6];  // kNotShown = empty entry
    int states[6];
    int group[4];    // finger indexes 0..3 at the same fret, -1 = empty
};

// Fingers 1..4 as records 0..3.
struct HandDisplay {
    FingerDisplay fingers[4];
};

void ResetFingerboard(FingerboardState& state);
// Applies every event at pFirst's time; returns the first event of a later time (null at the end).
const PlayEvent* ApplyTimeStep(const PlayEvent* pFirst, FingerboardState& state);
// pNext: what the last ApplyTimeStep returned.
void ComputeHandDisplay(const FingerboardState& state, const PlayEvent* pNext, HandDisplay& out);
// Bit s of the mask when string s holds a mark other than a barre; the fret of its first one.
void StringSummary(const FingerboardState& state, int& nMask, int frets[6]);

// The picture as the display message carries it: fingers 1..4 (fret, slot, six strings, six
// states), the string mask, the six string frets; one byte each.
void PackHandDisplay(const HandDisplay& hand, int nMask, const int frets[6], std::uint8_t out[handblock::kBytes]);
