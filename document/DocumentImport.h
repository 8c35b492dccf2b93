#pragma once
// Songs that come from other formats enter the document here, as a new untitled song.
class CMirvantaDoc;
class CSong;

// Replaces the document's song with song's measures and settings (song is left empty), and the
// tempo: unmodified, untitled, with a fresh history, as after New.
void TakeImportedSong(CMirvantaDoc& doc, CSong& song, int nTempo);
