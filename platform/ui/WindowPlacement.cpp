// Where a top-level window stands, for keeping it across runs.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/ui/Wnd.h"

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    const QWidget* w = GetWidget();
    if (!w) return FALSE;
    const QRect r = w->normalGeometry();
    lpwndpl->showCmd = w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    lpwndpl->rcNormalPosition = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    QWidget* w = GetWidget();
    const CRect wanted(lpwndpl->rcNormalPosition);
    if (!w || wanted.IsRectEmpty()) return FALSE;
    QRect r(wanted.left, wanted.top, wanted.Width(), wanted.Height());
    const QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        // A screen that was there when the window closed may be gone now.
        const QRect avail = screen->availableGeometry();
        // Placed at the size it will have: never below what its bars need.
        r.setSize(r.size().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize()).boundedTo(avail.size()));
        r.moveLeft(std::clamp(r.left(), avail.left(), avail.left() + avail.width() - r.width()));
        r.moveTop(std::clamp(r.top(), avail.top(), avail.top() + avail.height() - r.height()));
    }
    // The normal rectangle is set while the window is normal, then it may be maximized again.
    const Qt::WindowStates others = w->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    w->setWindowState(others);
    w->setGeometry(r);
    if (lpwndpl->showCmd == SW_SHOWMAXIMIZED) w->setWindowState(others | Qt::WindowMaximized);
    return TRUE;
}
