#pragma once
// Window-layer internals shared by its source files: the widget behind a CWnd and the posted
// message event.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <mutex>

#include "platform/ui/Wnd.h"

// A window message queued for the window's thread.
class MessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    MessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {
    }
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// Turns the widget's events into the window's messages and hooks.
class WndEventFilter : public QObject {
public:
    explicit WndEventFilter(CWnd* pWnd) : m_pWnd(pWnd) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CWnd* m_pWnd;
};

struct WndImpl {
    QPointer<QWidget> widget;
    WndEventFilter* filter = nullptr;  // a child of the widget
    // What other threads post to: cleared under the lock before the widget goes away.
    std::mutex postLock;
    QWidget* postTarget = nullptr;

    void SetPostTarget(QWidget* w)
    {
        const std::lock_guard<std::mutex> lock(postLock);
        postTarget = w;
    }
};

// The CWnd behind a widget, or null.
CWnd* WndFromWidget(const QWidget* widget);

// Moves a top-level window as little as needed to show it whole on its screen.
void KeepOnScreen(QWidget* window);
