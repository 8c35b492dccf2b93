#pragma once
// The time-ordered note-on/note-off list that playback and the guitar display are driven by.
#include <cstdint>

class CSong;

// One note-on or note-off with the fingering the display needs. Pitches, frets and positions
// already include the capo, taken as 0 to 12 whatever the song stores.
struct PlayEvent {
    std::int32_t nOrdinal;        // the note's; a slide step: -100000 * ordinal - step
    std::int32_t nTime;           // ticks from the song's start (quarter = 72), at most INT32_MAX
    std::int32_t nPitch;
    std::int32_t nPosition;
    std::int32_t nBarreExtent;
    std::int32_t nFinger;         // 0 open, 1..4, -1
    std::int32_t nFret;
    std::int32_t nString;         // 0..5, -1 unplaced
    std::int32_t nKind;           // 0 note-off, 1 note-on, 2 soft note-on
    std::int32_t nMeasureMark;    // measure number on the first note-on of a measure, else 0
    std::int32_t nHalfSpeed;
    std::int32_t nHarmonicPhase;  // -1 ordinary, 1 sounding harmonic, 2 display-only harmonic
    PlayEvent* pNext;
    PlayEvent* pPrev;
};

constexpr int kEventOff = 0;
constexpr int kEventOn = 1;
constexpr int kEventSoftOn = 2;

// The fingered song as events sorted by time (stable); null for a song without notes.
// The caller frees the list with FreeEventList.
PlayEvent* BuildEventList(CSong* pSong);
void FreeEventList(PlayEvent* pFirst);

// Ticks from the song's start to the first measure numbered n or more (the song's length when
// there is none), at most INT32_MAX.
int MeasureStartTick(const CSong* pSong, int n);
