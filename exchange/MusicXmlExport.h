#pragma once
// Writing a song as MusicXML: one guitar part on a standard staff and a TAB staff, with the
// fingering on every note.
#include <string>

class CSong;

// The score text. The notes' computed string, fret and finger are written as they stand (run the
// engine first); the player's fixed values are written apart from them, so a reader can tell.
std::string ExportMusicXml(const CSong& song, int nTempo, const std::string& strTitle);
// Writes the score to path: compressed when the name ends in .mxl. False with a message naming the
// file in error.
bool ExportMusicXmlFile(const CSong& song, int nTempo, const std::string& path, std::string& error);
