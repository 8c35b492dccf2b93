#pragma once
// A changed song outlives an end the user did not choose (a logout, Ctrl+C in the terminal): it is
// kept in the user's data folder and offered at the next start.
class CDocument;
class CWinApp;

// Writes a document with unsaved changes to a new recovered-DATE-TIME-PID song file in the user's
// data folder, else in the cache folder; nothing for an unchanged one. When it can be kept
// nowhere, says so on stderr.
void KeepChangedSong(CDocument* pDoc);
// Offers the kept songs, newest first, until one is taken: Yes opens it as an untitled, changed
// song, No deletes it. The file goes either way: from then on the song lives in the window.
void OfferKeptSongs(CWinApp* pApp);
