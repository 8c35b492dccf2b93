#pragma once
// Dialog templates in memory, standard and extended, read back into plain values: what the window
// layer builds a dialog from, and what tests compare with the tables the templates came from.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "WideChar.h"
#include "WinTypes.h"

// A field that holds either a number (after 0xFFFF) or a text; an empty text when it holds 0.
struct DlgNameOrNumber {
    std::optional<WORD> nNumber;
    std::u16string strName;
};

struct DlgItem {
    std::size_t nOffset = 0;  // where the entry starts, from the start of the block
    DWORD dwHelpId = 0;
    DWORD dwExStyle = 0;
    DWORD dwStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD nID = 0;
    DlgNameOrNumber windowClass;
    DlgNameOrNumber text;
    std::size_t nCreationBytes = 0;
};

struct DlgTemplateInfo {
    bool bExtended = false;
    DWORD dwHelpId = 0;
    DWORD dwExStyle = 0;
    DWORD dwStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DlgNameOrNumber menu;
    DlgNameOrNumber windowClass;
    std::u16string strCaption;
    // The font, when the style has DS_SETFONT; weight, italic and character set only in extended ones.
    WORD nPointSize = 0;
    WORD nWeight = 0;
    BYTE bItalic = 0;
    BYTE nCharSet = 0;
    std::u16string strFaceName;
    std::vector<DlgItem> items;
    std::size_t nSize = 0;  // bytes up to the end of the last control
};

// Nothing when the block ends before the last field it announces.
std::optional<DlgTemplateInfo> ParseDialogTemplate(std::span<const BYTE> block);
