#pragma once
// The list of song files played one after another, application-wide. The playlist command
// fills it; the view walks it when a song ends (0x403) and frees it when it is destroyed.
#include <vector>

#include "platform/core/CString.h"

extern std::vector<CString> g_arrPlaylist;  // song-file path names
extern std::vector<int> g_pPlayOrder;       // playing order: indexes into g_arrPlaylist
extern int g_nPlayPos;                      // place in g_pPlayOrder of the next song
extern int g_bRandomPlay;                   // random order chosen in the playlist dialog
