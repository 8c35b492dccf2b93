#pragma once
// A tip for where the mouse rests: when the pointer stays still over a window for a while, the
// window is asked for a text at that point and it shows as a tooltip there. Moving on, pressing a
// button or a key, or leaving hides it. Windows that want it keep one as a member.
#include <functional>
#include <memory>

#include "platform/core/CString.h"
#include "platform/ui/Gdi.h"

class CWnd;
struct HoverTipImpl;

class CHoverTip {
public:
    CHoverTip();
    ~CHoverTip();
    CHoverTip(const CHoverTip&) = delete;
    CHoverTip& operator=(const CHoverTip&) = delete;

    // Watches pWnd (created): after nRestMs without a move, ask(point in client coordinates) gives
    // the text, none when empty. gone, when given, runs each time a shown text goes, so that what
    // the window showed elsewhere about the point can go with it.
    void Attach(CWnd* pWnd, UINT nRestMs, std::function<CString(CPoint)> ask, std::function<void()> gone = {});
    void Hide();

private:
    std::unique_ptr<HoverTipImpl> m_impl;
};
