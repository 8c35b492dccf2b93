#pragma once
// Works out string, fret and left-hand finger for every note of the song.
class CSong;

namespace Fingering {
struct RepairStats;
struct ReasonLog;
}

namespace FingeringEngine {

struct RunOptions {
    // After the rules, repair every set of notes sounding together that one hand cannot play
    // (RepairPass.h). Off gives the rules' result alone, to check the rules on their own.
    bool bRepair = true;
    // Receives what the repair found and changed (untouched when the repair does not run).
    Fingering::RepairStats* pRepairStats = nullptr;
    // Receives, by note ordinal, the rules that decided each note (Reasons.h); null records nothing.
    Fingering::ReasonLog* pReasons = nullptr;
};

// 0 every note has a string and a finger; 1 some note has not; 2 more than 200 measures.
int Run(CSong* pSong, const RunOptions& options = RunOptions());

}  // namespace FingeringEngine
