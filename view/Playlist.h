#pragma once
// The list of song files played one after another, application-wide. The playlist command
// fills it through the file dialog's panel; the view walks it when a song ends (0x403) and frees
// it when it is destroyed.
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWndBase;

extern std::vector<CString> g_arrPlaylist;  // song-file path names
extern std::vector<int> g_pPlayOrder;       // playing order: indexes into g_arrPlaylist
extern int g_nPlayPos;                      // place in g_pPlayOrder of the next song
extern int g_bRandomPlay;                   // random order chosen in the playlist dialog
extern int g_bPlaylistAccepted;             // the panel's own OK closed the dialog

// The hook of the playlist's file dialog: fills the panel, collects the songs selected and
// keeps the dialog open until the panel's own OK or Cancel.
LRESULT PlaylistHook(CWndBase* pPanel, UINT message, WPARAM wParam, LPARAM lParam);

// Exchanges each of 2n random places with the first, n the order's length.
void ShufflePlayOrder(std::vector<int>& order);
