#pragma once
// What the compiler must make of any song, however damaged: a track the player reads item by item,
// every delta time at most four bytes, every data byte below 0x80, the end of track last.
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

class CMirvantaDoc;

// Empty when the track is well formed, else what is wrong and at which offset.
std::string CheckTrack(const std::vector<BYTE>& bytes);

// Compiles the document's song as Play does and aborts, naming the fault, on a malformed track.
void CompileAndCheck(CMirvantaDoc& doc);
