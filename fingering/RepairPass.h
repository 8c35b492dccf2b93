#pragma once
// The repair pass that runs after the rules: every set of notes sounding together that one hand
// cannot play (two notes on one string, one finger on two frets, a stretch HandChecks.h rejects) is
// re-placed, and only its notes (with their slide and tie partners), so that it passes every check,
// keeps what the user fixed and the open strings the rules chose, and moves the hand least from
// the placements before and after. Where no combination passes, the notes that cannot be played
// are left without finger, so the engine reports them.
class CSong;

namespace Fingering {

struct RepairStats {
    int nFailingSets = 0;      // onsets whose sounding notes failed a hand check after the rules
    int nRepairedSets = 0;     // of these, made playable with every note fingered
    int nUnplayableSets = 0;   // of these, playable only with notes left without finger
    int nUnresolvedSets = 0;   // of these, still failing where the user did not fix it so (none expected)
    int nUserFixedSets = 0;    // onsets failing only where the user fixed it so (both strings, or both
                               // fingers), kept as fixed
    int nChangedNotes = 0;     // notes whose string, fret or finger differ from the rules' result
    int nUnfingeredNotes = 0;  // notes the rules fingered and the repair left without finger
};

// Repairs the fingering the rules left in the song (its notes prepared and numbered).
void RepairSong(CSong* pSong, RepairStats* pStats);

// The onsets whose sounding notes the repair would find failing in the song as it stands
// (RepairStats::nFailingSets, without repairing anything).
int CountFailingSets(const CSong& song);

}  // namespace Fingering
