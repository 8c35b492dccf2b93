#pragma once
// Reading a MusicXML score (.musicxml, .xml, .mxl) into a song.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ImportReport.h"
#include "exchange/PartChoice.h"

class CSong;

struct ImportOptions {
    bool bFingering = true;  // the file's string and finger marks become the player's fixed values
    std::string strPart;     // the part's id; empty: the first guitar candidate
};

// The parts that may hold the guitar (more than one: the user chooses). False with a message
// naming the file in error.
bool ListMusicXmlCandidates(const std::string& path, std::vector<ScorePart>& candidates, std::string& error);

// Fills song, which the caller gives fresh, and the tempo. On failure error names the file and
// what is wrong, and the song is to be thrown away.
bool ImportMusicXmlFile(const std::string& path, const ImportOptions& options, CSong& song, int& nTempo,
                        ImportReport& report, std::string& error);
// The same from bytes; name stands for the file in messages.
bool ImportMusicXmlBytes(std::string_view bytes, const std::string& name, const ImportOptions& options, CSong& song,
                         int& nTempo, ImportReport& report, std::string& error);

// True when the name ends in an extension MusicXML is kept under.
bool IsMusicXmlName(const std::string& path);
