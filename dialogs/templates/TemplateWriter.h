#pragma once
// A dialog's control table and the template bytes written from it. Builds without Qt, so that the
// command-line tool can print the templates.
#include <optional>
#include <span>
#include <vector>

#include "platform/core/ScrambledText.h"
#include "platform/core/WinStyles.h"

// The kinds of control the dialogs use; each stands for one window class and style.
enum class ControlKind {
    OkButton,        // default push button
    OkButtonGroup,   // default push button that starts a group
    CancelButton,
    Label,           // left-aligned static that starts a group
    PlainLabel,
    LabelNoPrefix,   // "&" shows as it is
    Icon,
    Bitmap,
    NumberEdit,
    UpDown,          // steps the edit before it
    DropDownList,
    FirstRadio,      // starts a radio group
    Radio,
    CheckBox,
    GroupBox,
    PlainGroupBox,
    PushButton,      // a plain push button of a panel
    ListBox,         // with notifications, a vertical scroll bar, a border, any height
};

struct ControlRow {
    UINT nID;
    ControlKind kind;
    short x, y, cx, cy;  // dialog units
    WORD nImage = 0;     // the resource an Icon or Bitmap shows
    // The text written into the template, for a panel whose texts are its template's; null: a
    // placeholder the dialog replaces.
    const ScrambledText* pText = nullptr;
};

// The dialog's style, every dialog alike.
constexpr DWORD kDialogStyle = 0x80C800C0;
// A panel that lives inside another dialog: WS_CHILD | DS_CONTROL | DS_SETFONT.
constexpr DWORD kPanelStyle = WS_CHILD | DS_CONTROL | DS_SETFONT;

struct DialogTable {
    const char* pszClassName;  // the dialog class that shows it
    bool bExtended;            // DLGTEMPLATEEX rather than DLGTEMPLATE
    short cx, cy;              // dialog units
    std::span<const ControlRow> controls;  // tab order and z-order
    DWORD dwStyle = kDialogStyle;
};
constexpr WORD kDialogPointSize = 9;

DWORD ControlStyle(ControlKind kind);

// The names a template spells out: the dialog font's face and the up-down control's class.
struct TemplateNames {
    const char* pszFaceName;
    const char* pszUpDownClass;
};

// The template's bytes; nothing when a name does not fit its 100-character buffer or a number
// does not fit its field.
std::optional<std::vector<BYTE>> WriteDialogTemplate(const DialogTable& table, const TemplateNames& names);

// The same with the program's own names.
std::optional<std::vector<BYTE>> BuildTemplate(const DialogTable& table);
