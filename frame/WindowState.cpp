/*
 * Saves the frame's normal-position rectangle, maximized flag and tool bar and status bar
 * visibility as integers in the "Main Window" section of the application's profile, and puts them
 * back on a later run. Bar visibility is read through the same CCmdUI update the View menu uses.
 * It is changed by sending the bar's command, so the menu's checks stay in step. A saved rectangle
 * is applied only when all four numbers pass the range checks.
 */
#include "frame/WindowState.h"

#include "platform/core/AppBase.h"
#include "platform/core/Profile.h"
#include "platform/ui/FrameWnd.h"

namespace {

constexpr char kSection[] = "Main Window";
// Sizes and places outside these are no screen's: the entry is wrong.
constexpr int kMinSidePx = 100;
constexpr int kMaxCoordinatePx = 100000;

// The bars the View menu shows and hides, by their commands.
constexpr struct {
    UINT nID;
    const char* pszEntry;
} kBars[] = {
    {ID_VIEW_TOOLBAR, "ToolBar"},
    {ID_VIEW_STATUS_BAR, "StatusBar"},
};

// A check state of 1 means the bar is shown.
bool IsBarShown(CFrameWnd* pFrame, UINT nID)
{
    CCmdUI state(nID);
    state.DoUpdate(pFrame);
    return state.m_nCheck == 1;
}

}  // namespace

void SaveWindowState(CFrameWnd* pFrame)
{
    CWinAppBase* app = AfxGetApp();
    WINDOWPLACEMENT wp{};
    // Nothing is written without an application object, for a hidden window, or when the placement
    // cannot be read.
    if (!app || !pFrame->IsWindowVisible() || !pFrame->GetWindowPlacement(&wp)) return;
    CProfile& profile = app->GetProfile();
    // rcNormalPosition is the unmaximized rectangle, so a maximized window still keeps its
    // restored size.
    const CRect r(wp.rcNormalPosition);
    profile.WriteInt(kSection, "Left", r.left);
    profile.WriteInt(kSection, "Top", r.top);
    profile.WriteInt(kSection, "Width", r.Width());
    profile.WriteInt(kSection, "Height", r.Height());
    profile.WriteInt(kSection, "Maximized", wp.showCmd == SW_SHOWMAXIMIZED);
    for (const auto& bar : kBars) profile.WriteInt(kSection, bar.pszEntry, IsBarShown(pFrame, bar.nID));
    profile.Save();
}

void RestoreWindowState(CFrameWnd* pFrame)
{
    const CWinAppBase* app = AfxGetApp();
    if (!app) return;
    const CProfile& profile = app->GetProfile();
    // The entry's number when it lies in nMin..kMaxCoordinatePx; else nMin - 1, never a window's.
    const auto read = [&](const char* pszEntry, int nMin) {
        // A missing entry reads as nMin - 1. Example: no Width gives 99, which fails the >= 100
        // test, and a Left of 200000 becomes -100001. Either way the placement is left untouched.
        const int value = profile.GetInt(kSection, pszEntry, nMin - 1);
        return value <= kMaxCoordinatePx ? value : nMin - 1;
    };
    const int left = read("Left", -kMaxCoordinatePx), top = read("Top", -kMaxCoordinatePx);
    const int width = read("Width", kMinSidePx), height = read("Height", kMinSidePx);
    if (left >= -kMaxCoordinatePx && top >= -kMaxCoordinatePx && width >= kMinSidePx && height >= kMinSidePx) {
        WINDOWPLACEMENT wp{};
        wp.showCmd = profile.GetInt(kSection, "Maximized", 0) == 1 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        wp.rcNormalPosition = CRect(left, top, left + width, top + height);
        pFrame->SetWindowPlacement(&wp);
    }
    for (const auto& bar : kBars) {
        const int shown = profile.GetInt(kSection, bar.pszEntry, -1);
        // Only 0 or 1 is accepted, and the command is sent only when the bar's state differs,
        // since the command toggles it.
        if ((shown == 0 || shown == 1) && (shown == 1) != IsBarShown(pFrame, bar.nID))
            pFrame->SendMessage(WM_COMMAND, bar.nID, 0);  // as the View menu item does
    }
}
