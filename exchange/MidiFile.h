#pragma once
// Reading a Standard MIDI File (type 0 or 1): its notes gathered by track and channel, and the
// first tempo, time and key signature its meta events give.
#include <string>
#include <string_view>
#include <vector>

// One sounding note in the file's own ticks.
struct SmfNote {
    long long nStart = 0;
    long long nEnd = 0;
    int nKey = 0;
};

// The notes one channel plays within one track.
struct SmfVoice {
    int nTrack = 0;      // 0-based, in file order
    int nChannel = 0;    // 0-based
    int nProgram = -1;   // the first program change on the channel, -1 none
    std::string strName; // the track's name
    std::vector<SmfNote> notes;  // by start
};

struct SmfFile {
    int nFormat = 0;
    int nTicksPerQuarter = 0;
    int nTempo = -1;              // quarters a minute, -1 none given
    int nBeats = 4, nBeatUnit = 4;
    int nFifths = 0;
    std::vector<SmfVoice> voices; // in track order, then channel; drums left out
    int nDrumNotes = 0;           // notes on channel 10, left out
    int nUnmatched = 0;           // note-ons without an off before the track ends (ended there)
};

// Bounds that keep a hostile file from costing unbounded time or memory.
constexpr std::size_t kMaxSmfBytes = 16u << 20;
constexpr int kMaxSmfNotes = 200000;
constexpr int kMaxSmfTracks = 1024;

// Reads the bytes. False with the reason, in the user's words, in error.
bool ReadSmf(std::string_view bytes, SmfFile& out, std::string& error);
