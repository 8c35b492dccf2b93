#include "view/Playlist.h"

std::vector<CString> g_arrPlaylist;
std::vector<int> g_pPlayOrder;
int g_nPlayPos = 0;
int g_bRandomPlay = 0;
