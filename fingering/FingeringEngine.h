#pragma once
// Works out string, fret and left-hand finger for every note of the song.
class CSong;

namespace FingeringEngine {
// 0 every note has a string and a finger; 1 some note has not; 2 more than 200 measures.
int Run(CSong* pSong);
}  // namespace FingeringEngine
