#pragma once
// Menus and accelerator tables: described as data under a resource number, built into the frame's
// menu bar and shortcuts when the frame loads.
#include <initializer_list>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class QMenuBar;

// One menu item; a popup has sub-items, a separator has neither text nor identifier.
struct MenuItem {
    CString strText;  // "&" marks the mnemonic
    UINT nID = 0;
    std::vector<MenuItem> subItems;
};

// Key codes and modifiers of accelerators.
constexpr UINT FVIRTKEY = 0x01;
constexpr UINT FSHIFT = 0x04;
constexpr UINT FCONTROL = 0x08;
constexpr UINT FALT = 0x10;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F6 = 0x75;
struct Accelerator {
    UINT fVirt;  // modifiers
    UINT key;    // 'A'..'Z' or VK_ code
    UINT cmd;
};

void RegisterMenuResource(UINT nID, std::vector<MenuItem> items);
const std::vector<MenuItem>* FindMenuResource(UINT nID);
void RegisterAcceleratorResource(UINT nID, std::vector<Accelerator> table);
const std::vector<Accelerator>* FindAcceleratorResource(UINT nID);

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_GRAYED = 0x0001;

// The frame's menu bar, seen through the operations the program uses.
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
