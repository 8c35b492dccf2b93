#pragma once
// What code below the window layer may ask of a window: post or send it a message, and reach the
// scroll bar that is one of its child controls. The window layer's CWnd implements it on Qt; the
// command-line tool and the tests supply plain receivers.
#include "WinTypes.h"

class CWndBase {
public:
    virtual ~CWndBase() = default;
    // Thread-safe: queues the message for the window's own thread.
    virtual BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) = 0;
    // Runs the handler at once, on the calling (user-interface) thread.
    virtual LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) = 0;
    // A child control by its identifier, searched through the window's bars; null when absent.
    virtual CWndBase* FindChildControl(UINT /*nId*/) { return nullptr; }
    // Scroll-bar operations, meaningful on scroll-bar controls.
    virtual void SetScrollRange(int /*nMin*/, int /*nMax*/, BOOL /*bRedraw*/ = TRUE) {}
    virtual int SetScrollPos(int /*nPos*/, BOOL /*bRedraw*/ = TRUE) { return 0; }
};
