#pragma once
// A readable text form of a song, for the built-in sample and for test fixtures:
//
//   tuning 64 59 55 50 45 40      (optional lines: tuning, tempo, program, octave, capo)
//   measure 3/4 key=1             (key: +n sharps, -n flats; number=N to store another number)
//   note 40 start=0 dur=216 y=250 finger=0
//
// A note line starts with its pitch; other fields are name=value: start dur y finger string pos
// acc slur slide half stacc harm hpitch barre ord res res2. Unnamed fields keep the values of a
// note read from a file with nothing fixed. '#' starts a comment.
#include <iosfwd>
#include <string>

class CSong;

// Replaces the song, and the tempo kept with it, with the one in the text. Returns false with a
// message naming the line when the text is malformed; the song is then a fresh new one.
bool ParseSongText(std::istream& in, CSong& song, int& nTempo, std::string* pError = nullptr);
bool ReadSongTextFile(const std::string& path, CSong& song, int& nTempo, std::string* pError = nullptr);
