#pragma once
// Turns the fingered song into the bytes of the player's one MIDI track.
#include <vector>

#include "platform/core/WinTypes.h"

class CSong;

// The track of a song whose strings, frets, fingers and barre extents are set: note messages, a
// marker at every measure, a hand picture at every consistent time step, half-speed cue points.
std::vector<BYTE> CompileTrack(CSong& song);
