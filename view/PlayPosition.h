#pragma once
// The hand last drawn on the guitar display, kept from one hand block to the next.
#include <cstdint>

extern std::int8_t g_chShownFret;  // finger 1's fret in the last block drawn
extern std::int8_t g_chShownSpan;  // frets that hand covered; 0 = nothing to erase

// Forgets the hand on screen, as at program start (for tests that start a fresh run).
void ResetShownHand();
