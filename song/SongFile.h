#pragma once
// The song file: the magic text, a 70-byte header, 12 bytes a measure, 26 bytes a note.
#include "song/Song.h"

class CArchive;

// Writes the whole song; the tempo is stored in the header with the song's own settings.
void WriteSong(CArchive& ar, const CSong& song, int nTempo);
// Reads the magic text; false when it is not the song file's.
bool ReadSongMagic(CArchive& ar);
// Skips the magic's bytes unread (the built-in sample); false when the bytes are too short.
bool SkipSongMagic(CArchive& ar);
// Reads the header values and every measure with its notes (the part after the magic). Throws the
// archive's exception when the bytes end early; the song then holds what was read.
void ReadSongBody(CArchive& ar, CSong& song, int& nTempo);
