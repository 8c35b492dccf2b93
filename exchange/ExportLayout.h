#pragma once
// How a song's notes sit in notation: cut at bar lines, gathered into chords, spread over voices
// where they overlap, and each length split into values a note head can show.
#include <vector>

#include "song/Song.h"

// One note's share of one measure.
struct NotePiece {
    const Note* pNote = nullptr;
    bool bFirst = true;     // the note begins here (its marks go here)
    bool bTieIn = false;    // continues a piece before
    bool bTieOut = false;   // continues in a piece after
};

// Notes sounding together from one start for one length, in one voice.
struct ChordPiece {
    int nStart = 0;
    int nDuration = 0;
    std::vector<NotePiece> notes;  // lowest first
};

// Voices a staff holds in the notation programs that read the export.
constexpr std::size_t kMaxVoices = 4;

struct MeasureLayout {
    const Measure* pMeasure = nullptr;  // null for the measures added to hold notes ringing past the end
    int nLength = 0;
    std::vector<std::vector<ChordPiece>> voices;  // each in time order, none overlapping; kMaxVoices at most
};

// A length a note head can show: its type, dots and whether it is a triplet value.
struct NoteValue {
    int nTicks;
    const char* pszType;
    int nDots;
    bool bTriplet;
};

// The song measure by measure; measures are added after the last while notes still sound. Notes
// of no length or outside MIDI's pitches (with the capo) have no notation and are left out.
std::vector<MeasureLayout> LayOutSong(const CSong& song);
// Splits ticks into note values, longest first; what no value holds (a tick or two) is added to
// the last piece's length.
std::vector<NoteValue> SplitIntoValues(int nTicks);
