#pragma once
// The recent-file items of a frame's menu.
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CFrameWnd;

// Shows the texts as the items nFirstID, nFirstID + 1, ... where the menu resource holds the item
// nFirstID (the placeholder); with no texts the placeholder says pszNone. Up to nMaxItems items
// are made, once, and the ones without a text are hidden. Each is enabled by its update handler.
void UpdateRecentFileMenu(CFrameWnd* pFrame, UINT nFirstID, int nMaxItems, const std::vector<CString>& texts,
                          const char* pszNone);
