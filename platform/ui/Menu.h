#pragma once
// The frame's menu bar, seen through the operations the program uses.
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class QMenuBar;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_GRAYED = 0x0001;

class CMenu {
public:
    explicit CMenu(QMenuBar* bar) : m_bar(bar) {}
    int GetMenuItemCount() const;
    // The command of a top-level item, 0 for a popup, -1 when out of range.
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // Replaces an item in place by a plain command item.
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem);

private:
    QMenuBar* m_bar;
};
