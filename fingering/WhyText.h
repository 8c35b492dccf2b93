#pragma once
// The sentences that tell why a note went where it went (Reasons.h): Japanese from the texts
// catalogue for the program, English beside it for the command-line tool.
#include <string>

#include "fingering/Reasons.h"

class CSong;

namespace Fingering {

const char* RuleSentenceJa(Rule rule);
const char* RuleSentenceEn(Rule rule);
const char* UnplacedSentenceJa(Unplaced why);
const char* UnplacedSentenceEn(Unplaced why);

// The note numbered nOrdinal by the engine, or null.
const Note* FindNoteInSong(const CSong& song, int nOrdinal);

// One line of Japanese: string, fret, finger and why (the tooltip and the status bar).
std::string NoteLineJa(const CSong& song, const Note* pNote, const NoteReason& reason);
// The note's whole story, a few lines in Japanese and then in English.
std::string NoteStory(const CSong& song, const Note* pNote, const NoteReason& reason);

// NoteLineJa for a note of a song being edited: the engine runs on a copy, so the song, its note
// order and its fingering stay as they are. Empty when the note is not in the song.
std::string ExplainNoteJa(const CSong& song, const Note* pNote);

}  // namespace Fingering
