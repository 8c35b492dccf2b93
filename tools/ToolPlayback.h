#pragma once
// Playing a song from the command line: on a chosen output, in real time or on the virtual clock.
#include <functional>
#include <string>

class CMirvantaDoc;

struct PlaybackOptions {
    std::string strOutput;  // output spec; empty: MIRVANTA_MIDI_OUT or the default
    bool bVirtualClock = false;
    std::function<void(int nMeasure)> onMeasure;  // on the tool's thread, as markers arrive
};

struct PlaybackResult {
    int nStatus;         // 0 played to the end; else the tool's exit status
    double dSongMs;      // from the start to the end of the track, on the layer's clock
    double dStartMs;     // layer clock when the player started
};

// Compiles the song, opens the output, sends the song's program and plays to the end of the
// track. Errors go to stderr.
PlaybackResult PlaySongToEnd(CMirvantaDoc& doc, const PlaybackOptions& options);
