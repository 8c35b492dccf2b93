#pragma once
// Puts the song back to what the user fixed, ready for the rule stages.
class CSong;

namespace Fingering {

// Sorts each measure's notes by onset then pitch, numbers them song-wide, computes the slur and
// slide keys, and resets string, fret and finger to the user's values.
void PrepareSong(CSong* pSong);

}  // namespace Fingering
