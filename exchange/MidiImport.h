#pragma once
// Reading a Standard MIDI File into a song: the tracks the user picks, quantised to the song's
// ticks and fitted to the guitar, with the same report as a MusicXML import.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ImportReport.h"

class CSong;
struct SmfFile;

// One choosable line of music: a channel of a track.
struct MidiTrackInfo {
    int nNumber = 0;     // 1-based, as the user names it
    std::string strName;
    int nProgram = -1;   // 0-based, -1 none given
    int nChannel = 0;    // 1-based
    int nNotes = 0;
    int nLowest = 0, nHighest = 0;
    int nInGuitarRange = 0;  // notes a guitar in standard tuning sounds
};

// The file's tracks (false with a message naming the file in error).
bool ListMidiTracks(const std::string& path, std::vector<MidiTrackInfo>& tracks, std::string& error);
std::vector<MidiTrackInfo> MidiTracksOf(const SmfFile& file);
// The tracks taken when none is asked for: those with a guitar program, else the one with most
// notes in the guitar's range.
std::vector<int> DefaultMidiTracks(const std::vector<MidiTrackInfo>& tracks);

// Fills song, which the caller gives fresh, and the tempo from the chosen tracks (numbers as in
// MidiTrackInfo; empty: the default). On failure error names the file and what is wrong.
bool ImportMidiBytes(std::string_view bytes, const std::string& name, const std::vector<int>& chosen, CSong& song,
                     int& nTempo, ImportReport& report, std::string& error);
bool ImportMidiFile(const std::string& path, const std::vector<int>& chosen, CSong& song, int& nTempo,
                    ImportReport& report, std::string& error);

// True when the name ends in .mid or .midi.
bool IsMidiName(const std::string& path);
