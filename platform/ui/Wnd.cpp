/*
 * Wraps a Qt widget in the window object that the program's classes drive with message-style
 * calls. AttachWidget ties the two together: it stores the CWnd pointer as a widget property and
 * installs a WndEventFilter, which turns paint, close, resize, focus, mouse and wheel events and
 * posted MessageEvents into calls on the CWnd. It also links the window under its parent and sends
 * WM_CREATE. SendMessage calls WindowProc directly, which routes WM_COMMAND, then the message
 * table, then DefWindowProc. PostMessage queues a MessageEvent that returns through the filter on
 * the widget's thread, and its mutex-guarded target is cleared before any widget is destroyed.
 */
#include "platform/ui/Wnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>

#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WndImpl.h"

namespace {

// The widget property under which AttachWidget stores the CWnd pointer and WndFromWidget reads it
// back.
const char* kWndProperty = "mirvantaWnd";

// Only the left and right buttons and Shift and Control are carried; for example, left held with
// Shift gives MK_LBUTTON | MK_SHIFT.
UINT MouseFlags(const QMouseEvent* e)
{
    UINT flags = 0;
    if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// The window message of a mouse event, or 0 for the ones the program does not hear.
UINT MouseMessage(const QEvent* e)
{
    // Called only for the four mouse event types, so the cast holds.
    const auto* me = static_cast<const QMouseEvent*>(e);
    const bool left = me->button() == Qt::LeftButton;
    const bool right = me->button() == Qt::RightButton;
    switch (e->type()) {
    case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
    // A right double-click arrives as another right press; middle and other buttons give 0 and
    // stay with Qt.
    case QEvent::MouseButtonDblClick: return left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDOWN : 0;
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    default: return 0;
    }
}

}  // namespace

QEvent::Type MessageEvent::EventType()
{
    // Registered once on first use, so every MessageEvent and the filter's check share one type
    // number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

CWnd* WndFromWidget(const QWidget* widget)
{
    // Null for a null widget, or for one never attached or already detached, since those clear the
    // property.
    return widget ? static_cast<CWnd*>(widget->property(kWndProperty).value<void*>()) : nullptr;
}

bool WndEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other object pass through untouched.
    if (watched != m_pWnd->GetWidget()) return false;
    const QEvent::Type type = event->type();
    if (type == MessageEvent::EventType()) {
        const auto* me = static_cast<MessageEvent*>(event);
        m_pWnd->WindowProc(me->m_message, me->m_wParam, me->m_lParam);
        return true;
    }
    switch (type) {
    case QEvent::Paint:
        // Only windows with a backing image paint themselves; the others keep Qt's own painting.
        if (!m_pWnd->BackingImage()) return false;
        m_pWnd->OnWidgetPaint();
        return true;
    case QEvent::Close:
        // The frame decides, after asking about a modified song.
        if (!m_pWnd->IsFrameWnd()) return false;
        // Ignoring keeps the widget open; WM_CLOSE reaches DefWindowProc's DestroyWindow unless
        // the frame's table handles it.
        event->ignore();
        m_pWnd->SendMessage(WM_CLOSE);
        return true;
    case QEvent::Resize:
        m_pWnd->OnWidgetResize();
        // False so the widget still performs its own resize handling.
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Views draw their focus frame themselves.
        if (m_pWnd->BackingImage()) m_pWnd->GetWidget()->update();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const UINT message = MouseMessage(event);
        // Only messages the window's table has a row for are taken, so an unhandled click still
        // reaches a button or other control.
        if (!message || !m_pWnd->FindMessageEntry(message)) return false;
        const auto* me = static_cast<QMouseEvent*>(event);
        // Widget-relative coordinates, 16 bits each in the lParam; GET_X_LPARAM sign-extends, so a
        // drag to x = -5 reads back as -5.
        const QPoint p = me->position().toPoint();
        m_pWnd->SendMessage(message, MouseFlags(me), MAKELPARAM(p.x(), p.y()));
        return true;
    }
    case QEvent::Wheel: {
        if (!m_pWnd->FindMessageEntry(WM_MOUSEWHEEL)) return false;
        const auto* we = static_cast<QWheelEvent*>(event);
        const QPoint p = we->position().toPoint();
        // Widened through intptr_t so a downward notch (a negative delta) reads back negative when
        // the handler casts the wParam back.
        m_pWnd->SendMessage(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::intptr_t>(we->angleDelta().y())),
                            MAKELPARAM(p.x(), p.y()));
        return true;
    }
    default: return false;
    }
}

CWnd::CWnd() : m_impl(std::make_unique<WndImpl>()) {}

CWnd::~CWnd()
{
    // Children that outlive this window stop pointing at it.
    for (CWnd* child : m_children) child->m_pParent = nullptr;
    if (m_pParent) m_pParent->RemoveChild(this);
    // Cleared under the lock so no other thread posts to the widget being deleted.
    m_impl->SetPostTarget(nullptr);
    if (QWidget* w = m_impl->widget) {
        // Property and filter go first so the dying widget's events no longer reach this
        // half-destroyed object; deleting the widget also deletes the filter and child widgets,
        // whose QPointers then read null.
        w->setProperty(kWndProperty, QVariant());
        w->removeEventFilter(m_impl->filter);
        delete w;
    }
}

QWidget* CWnd::GetWidget() const
{
    return m_impl->widget;
}

BOOL CWnd::IsWindow() const
{
    return m_impl->widget != nullptr;
}

BOOL CWnd::AttachWidget(QWidget* widget, CWnd* pParentWnd, UINT nID, LPCTSTR lpszWindowName)
{
    m_impl->widget = widget;
    m_impl->SetPostTarget(widget);
    // The filter is parented to the widget, so it is deleted with it.
    m_impl->filter = new WndEventFilter(this);
    m_impl->filter->setParent(widget);
    widget->setProperty(kWndProperty, QVariant::fromValue(static_cast<void*>(this)));
    widget->installEventFilter(m_impl->filter);
    m_nID = nID;
    if (pParentWnd) pParentWnd->AddChild(this);
    if (lpszWindowName) SetWindowText(lpszWindowName);
    const QRect g = widget->geometry();
    CREATESTRUCT cs{g.x(), g.y(), g.width(), g.height(), 0, lpszWindowName};
    // A WM_CREATE handler returning -1 refuses creation: the widget is destroyed and FALSE
    // returned.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // A window without parent becomes a top-level widget.
    auto* widget = new QWidget(pParentWnd ? pParentWnd->GetWidget() : nullptr);
    // RECT's right and bottom are exclusive: {10, 20, 110, 70} gives a 100 by 50 widget at (10,
    // 20).
    widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return AttachWidget(widget, pParentWnd, nID, lpszWindowName);
}

BOOL CWnd::DestroyWindow()
{
    QWidget* w = m_impl->widget;
    if (!w) return FALSE;
    // Children's targets are cleared too, because their widgets are deleted with this one.
    DetachPostTargets();
    w->setProperty(kWndProperty, QVariant());
    w->removeEventFilter(m_impl->filter);
    m_impl->widget = nullptr;
    // Deferred, since this can run inside the widget's own event handling, as with WM_CLOSE sent
    // from the Close event.
    w->deleteLater();
    return TRUE;
}

void CWnd::DetachPostTargets()
{
    m_impl->SetPostTarget(nullptr);
    for (CWnd* child : m_children) child->DetachPostTargets();
}

void CWnd::AddChild(CWnd* pChild)
{
    pChild->m_pParent = this;
    m_children.push_back(pChild);
}

void CWnd::RemoveChild(CWnd* pChild)
{
    // Removes every occurrence; an absent child is a no-op.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), pChild), m_children.end());
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The lock keeps the widget alive while the event is queued; destroying a window (or its
    // parent) clears the target first, and Qt drops queued events of a widget deleted later.
    const std::lock_guard<std::mutex> lock(m_impl->postLock);
    // FALSE once the window has no widget or is being destroyed; otherwise Qt takes ownership of
    // the event.
    if (!m_impl->postTarget) return FALSE;
    QCoreApplication::postEvent(m_impl->postTarget, new MessageEvent(message, wParam, lParam));
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs synchronously on the caller's thread, with no queue.
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) return OnCommand(wParam, lParam);
    // The first matching row of this class's table chain handles it, and its result is returned.
    if (const MessageEntry* e = FindMessageEntry(message)) return e->pfnCall(this, message, wParam, lParam, nullptr);
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: SetWindowText(reinterpret_cast<LPCTSTR>(lParam)); return TRUE;
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off, so they do not affect the SC_CLOSE match.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE);
        return 0;
    default: return 0;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // A command its update handler disables is not run, whether it comes from a menu, a button
    // or an accelerator.
    const UINT nID = LOWORD(wParam);
    CCmdUI state(nID);
    // When no update handler answers, the command runs.
    if (OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state) && !state.m_bEnabled) return TRUE;
    return OnCmdMsg(nID, CN_COMMAND, nullptr);
}

const MessageMap* CWnd::GetMessageMap() const
{
    // Chains to CCmdTarget's table; this class answers only WM_CREATE.
    static constexpr MessageEntry entries[] = {msgmap::OnCreate<&CWnd::OnCreate>()};
    static const MessageMap map{CCmdTarget::GetMessageMap(), entries};
    return &map;
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // 0 lets creation proceed.
    return 0;
}

CWndBase* CWnd::FindChildControl(UINT nId)
{
    // Depth-first: each direct child is checked before its descendants, and the first match wins.
    for (CWnd* child : m_children) {
        if (child->m_nID == nId) return child;
        if (CWndBase* found = child->FindChildControl(nId)) return found;
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Unlike FindChildControl, only direct children are searched.
    for (CWnd* child : m_children)
        if (child->GetDlgCtrlID() == nID) return child;
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame never returns itself.
    for (CWnd* p = m_pParent; p; p = p->m_pParent)
        if (p->IsFrameWnd()) return static_cast<CFrameWnd*>(p);
    return nullptr;
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    // The client origin is always (0, 0); a window without a widget gives an empty rectangle.
    const QWidget* w = m_impl->widget;
    *lpRect = w ? RECT{0, 0, w->width(), w->height()} : RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    const QWidget* w = m_impl->widget;
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    // A top-level window reports its outer frame; a child reports its own area mapped to the
    // screen.
    const QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    const QWidget* w = m_impl->widget;
    if (!w) return;
    const QPoint p = w->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = p.x();
    lpPoint->y = p.y();
}

// Compared only by address in SetWindowPos; any other insert-after window leaves the stacking
// alone.
const CWnd CWnd::wndTop;

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = m_impl->widget;
    if (!w) return FALSE;
    if (!(nFlags & SWP_NOSIZE)) {
        // The size includes the frame, as GetWindowRect gives it.
        const QSize frame = w->isWindow() ? w->frameGeometry().size() - w->size() : QSize(0, 0);
        w->resize(std::max(0, cx - frame.width()), std::max(0, cy - frame.height()));
    }
    if (!(nFlags & SWP_NOMOVE)) w->move(x, y);
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter == &wndTop) w->raise();
    if (nFlags & SWP_SHOWWINDOW) w->show();
    if (nFlags & SWP_HIDEWINDOW) w->hide();
    // Runs after every call, including SWP_NOMOVE ones.
    if (w->isWindow()) KeepOnScreen(w);
    return TRUE;
}

void KeepOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    // The screen under the frame's centre, else the window's own screen; with neither, the window
    // is left where it is.
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // Past the right or bottom edge first, so a window larger than the screen shows its top left.
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    // Moved by the difference: before the window system reports the frame, pos() and the frame's
    // corner differ, and moving to the corner would shift the other axis by the frame's width.
    if (x != frame.left() || y != frame.top()) window->move(window->pos() + QPoint(x - frame.left(), y - frame.top()));
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    // Sets the widget's own geometry, without the frame adjustment SetWindowPos makes; the repaint
    // flag is not used.
    if (QWidget* w = m_impl->widget) w->setGeometry(x, y, nWidth, nHeight);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = m_impl->widget;
    if (!w) return FALSE;
    const BOOL wasVisible = w->isVisible();
    // Any command other than SW_HIDE just shows; the previous visibility is returned.
    w->setVisible(nCmdShow != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_impl->widget && m_impl->widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* w = m_impl->widget;
    if (!w) return FALSE;
    // The previous disabled state is returned, not the new one.
    const BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_impl->widget && m_impl->widget->isEnabled();
}

void CWnd::Invalidate(BOOL)
{
    // The erase flag is not used; update queues one coalesced paint, while UpdateWindow's repaint
    // paints at once.
    if (QWidget* w = m_impl->widget) w->update();
}

void CWnd::UpdateWindow()
{
    if (QWidget* w = m_impl->widget) w->repaint();
}

void CWnd::RefreshWidget()
{
    if (QWidget* w = m_impl->widget) w->update();
}

CDC* CWnd::GetDC()
{
    // The caller owns the CDC until ReleaseDC; it draws into the backing image, which is null for
    // windows that keep none.
    auto* dc = new CDC;
    dc->AttachImage(BackingImage());
    return dc;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC) return 0;
    delete pDC;
    // Schedules a paint so the drawing shows.
    RefreshWidget();
    return 1;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    QWidget* w = m_impl->widget;
    if (!w) return;
    // The text is read as UTF-8; null gives an empty string.
    const QString text = QString::fromUtf8(lpszString ? lpszString : "");
    // The widget's class picks the property; widgets of any other class get the window title.
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    else w->setWindowTitle(text);
}

CString CWnd::GetWindowText() const
{
    const QWidget* w = m_impl->widget;
    if (!w) return {};
    QString text;
    // A combo box's current text is read here, though SetWindowText sets no combo text.
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    else if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
    else if (auto* list = qobject_cast<const QComboBox*>(w)) text = list->currentText();
    else if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
    else text = w->windowTitle();
    return CString(text.toUtf8().toStdString());
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = GetWindowText();
}

void CWnd::SetScrollRange(int nMin, int nMax, BOOL)
{
    // Nothing happens unless the widget is a scroll bar.
    if (auto* bar = qobject_cast<QScrollBar*>(m_impl->widget.data())) {
        // Blocking signals keeps this programmatic change from emitting valueChanged back into the
        // program's scroll handlers.
        const QSignalBlocker block(bar);
        // An inverted range collapses: (10, 5) becomes 10 to 10.
        bar->setRange(nMin, std::max(nMin, nMax));
    }
}

int CWnd::SetScrollPos(int nPos, BOOL)
{
    auto* bar = qobject_cast<QScrollBar*>(m_impl->widget.data());
    if (!bar) return 0;
    const QSignalBlocker block(bar);
    const int old = bar->value();
    // QScrollBar clamps the value into its range; the previous value is returned.
    bar->setValue(nPos);
    return old;
}

int CWnd::GetScrollPos() const
{
    auto* bar = qobject_cast<const QScrollBar*>(m_impl->widget.data());
    return bar ? bar->value() : 0;
}

void CWnd::GetScrollRange(int* lpMinPos, int* lpMaxPos) const
{
    auto* bar = qobject_cast<const QScrollBar*>(m_impl->widget.data());
    // Null out-pointers are skipped; a widget that is not a scroll bar reports 0 and 0.
    if (lpMinPos) *lpMinPos = bar ? bar->minimum() : 0;
    if (lpMaxPos) *lpMaxPos = bar ? bar->maximum() : 0;
}
