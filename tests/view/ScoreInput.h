#pragma once
// The mouse on the score, where a user presses: real button events on the view's widget at client
// points computed from the layout of the last score paint; and colours as the grab shows them.
#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/Wnd.h"
#include "view/ViewLayout.h"

inline QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

namespace uitest {

// The client point dx pixels right of tick 0 and dy below the grid's top.
inline QPoint ScorePoint(int dx, int dy) { return {g_nScoreLeft + dx, g_nScoreTop + dy}; }
// The middle of a staff row at a tick.
inline QPoint RowPoint(int nTick, int nStaffY) { return ScorePoint(nTick, nStaffY + 5); }

inline void SendButton(CWnd& wnd, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers)
{
    QWidget* w = wnd.GetWidget();
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

// Presses and releases a button at one point.
inline void Click(CWnd& wnd, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton)
{
    SendButton(wnd, QEvent::MouseButtonPress, at, button, button, modifiers);
    SendButton(wnd, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

// Two left clicks at one point as the window system reports a double-click: the second press
// arrives as the double-click.
inline void DoubleClick(CWnd& wnd, QPoint at)
{
    Click(wnd, at);
    SendButton(wnd, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    SendButton(wnd, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

// Presses the right button at one point and lets it go at another.
inline void RightDrag(CWnd& wnd, QPoint from, QPoint to)
{
    SendButton(wnd, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QWidget* w = wnd.GetWidget();
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    SendButton(wnd, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
}

}  // namespace uitest
