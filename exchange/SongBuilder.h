#pragma once
// The second pass of an import: the part as read, fitted into the song model.
#include <string>

class CSong;
struct ImportReport;
struct ReadPart;

// Fills song (a fresh one) and the tempo from the part. bFingering: take the file's string and
// finger marks as the player's fixed values. False with the reason in error.
bool BuildSong(ReadPart& part, bool bFingering, CSong& song, int& nTempo, ImportReport& report, std::string& error);
