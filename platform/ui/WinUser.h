/*
 * Numeric codes for window messages, mouse key flags, window-position flags, show commands and
 * standard command identifiers. Also the creation parameters the window layer hands from Create to
 * PreCreateWindow.
 */
#pragma once
// Window messages, styles and codes of the window layer beyond the core ones.
#include "platform/core/WinTypes.h"

using UINT_PTR = std::uintptr_t;

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
// wParam: the wheel's signed turn, WHEEL_DELTA a notch, positive away from the user.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// A wParam of 240 is two notches away from the user, and -120 is one notch towards them.
constexpr int WHEEL_DELTA = 120;

constexpr UINT SC_CLOSE = 0xF060;

// Mouse-message key flags.
constexpr UINT MK_LBUTTON = 0x0001;
// The key flags are single bits and combine: a left-button message with Shift held carries 0x0005.
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
// These flags are bits as well, so SWP_NOMOVE | SWP_NOZORDER is 0x0006.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Show commands.
constexpr int SW_HIDE = 0;
// Show commands are plain values rather than bits, so they are compared and never combined.
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;

// Standard command and control identifiers.
constexpr UINT ID_HELP_FINDER = 57667;
constexpr UINT ID_CONTEXT_HELP = 57669;
constexpr UINT ID_HELP = 57670;
constexpr UINT ID_DEFAULT_HELP = 57671;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
// Zero, the same value a tool-bar resource uses for a separator.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_KANA = 59648;
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_REBAR = 0xE804;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// CView::Create fills this from a RECT as origin and size: a rectangle from (10,20) to (110,70)
// gives x 10, y 20, cx 100 and cy 50. PreCreateWindow may change these before the widget is
// placed.
struct CREATESTRUCT {
    int x, y, cx, cy;
    DWORD style;
    const char* lpszName;
};
using LPCREATESTRUCT = CREATESTRUCT*;
