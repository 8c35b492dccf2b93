#pragma once
// The window resources the program describes as data under resource numbers: menus, accelerator
// tables, tool-bar button lists, dialog-bar layouts and the prompt and tooltip of each command.
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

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
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_RIGHT = 0x27;
struct Accelerator {
    UINT fVirt;  // modifiers
    UINT key;    // 'A'..'Z' or VK_ code
    UINT cmd;
};

void RegisterMenuResource(UINT nID, std::vector<MenuItem> items);
const std::vector<MenuItem>* FindMenuResource(UINT nID);
void RegisterAcceleratorResource(UINT nID, std::vector<Accelerator> table);
const std::vector<Accelerator>* FindAcceleratorResource(UINT nID);

// A tool-bar resource: the buttons in strip order, 0 for a separator; the strip is the bitmap of
// the same number.
void RegisterToolBarResource(UINT nID, std::vector<UINT> buttons);
const std::vector<UINT>* FindToolBarResource(UINT nID);

// One control of a dialog bar, placed in dialog units.
struct DialogControl {
    enum class Kind { HScrollBar, StaticRight, StaticLeft };
    Kind kind;
    UINT nID;
    int x, y, cx, cy;
    CString strText;
};
struct DialogBarTemplate {
    int cx, cy;  // dialog units
    std::vector<DialogControl> controls;
};
void RegisterDialogBarResource(UINT nID, DialogBarTemplate tmpl);
const DialogBarTemplate* FindDialogBarResource(UINT nID);

// "status-bar prompt\ntooltip" of a command, as in a string table.
void RegisterCommandString(UINT nID, CString strText);
CString FindCommandString(UINT nID);
CString FindCommandPrompt(UINT nID);  // the part before the line break
CString FindCommandTip(UINT nID);     // the part after it; empty when there is none
