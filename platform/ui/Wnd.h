#pragma once
// A window of the program: a Qt widget with the MFC-shaped operations the program's classes call,
// its message table, and command routing.
#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/WndBase.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinUser.h"

class CDC;
class CFrameWnd;
class CScrollBar;
class QWidget;
struct WndImpl;

constexpr inline LPARAM MAKELPARAM(int lo, int hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr inline int GET_X_LPARAM(LPARAM l) { return static_cast<short>(l & 0xFFFF); }
constexpr inline int GET_Y_LPARAM(LPARAM l) { return static_cast<short>((l >> 16) & 0xFFFF); }

// The header of a WM_NOTIFY message.
struct NMHDR {
    void* hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
constexpr UINT TTN_NEEDTEXTA = 0xFFFFFDF0;  // -520
constexpr UINT TTF_IDISHWND = 0x0001;
struct TOOLTIPTEXTA {
    NMHDR hdr;
    char* lpszText;
    char szText[80];
    void* hinst;
    UINT uFlags;
};

// Where a top-level window stands when it is not maximized, and whether it is.
struct WINDOWPLACEMENT {
    UINT showCmd;           // SW_SHOWNORMAL or SW_SHOWMAXIMIZED
    RECT rcNormalPosition;  // the area inside the window frame, in screen pixels
};

class CWnd : public CCmdTarget, public CWndBase {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // A plain child window (or a top-level one without parent) of the given client rectangle.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();
    BOOL IsWindow() const;

    // CWndBase: messages and the child scroll bars.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    CWndBase* FindChildControl(UINT nId) override;
    void SetScrollRange(int nMin, int nMax, BOOL bRedraw = TRUE) override;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) override;

    // The message table first, then DefWindowProc; WM_COMMAND goes through OnCommand.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Routes the command of wParam's low word; TRUE when some target handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    void GetClientRect(LPRECT lpRect) const;
    // The window's rectangle on the screen, its frame included.
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    // Moves, sizes, raises, shows or hides as the SWP_ flags say. A top-level window is kept
    // wholly on its screen.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    static const CWnd wndTop;
    BOOL ShowWindow(int nCmdShow);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    // Places a top-level window, kept on a screen: a window larger than the screen shrinks to it,
    // and one that reaches past the screen's edges is moved in (onto the primary screen when its
    // centre is on none). A hidden window stays hidden and shows in that state. FALSE for an
    // empty rectangle.
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    // Marks the whole client area for repainting; bErase clears it to white first.
    virtual void Invalidate(BOOL bErase = TRUE);
    // Paints a pending invalidation now.
    virtual void UpdateWindow();
    // A device context on the client area; give it back with ReleaseDC, which shows the drawing.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    CString GetWindowText() const;
    int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
    // A direct child by its control identifier; null when absent.
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const { return m_pParent; }
    // The frame window around this one; null when there is none.
    CFrameWnd* GetParentFrame() const;
    virtual BOOL IsFrameWnd() const { return FALSE; }

    int GetScrollPos() const;
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;

    // The Qt widget behind the window; null before creation.
    QWidget* GetWidget() const;

protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Makes widget this window's (taking ownership), links it under pParentWnd, sends WM_CREATE.
    BOOL AttachWidget(QWidget* widget, CWnd* pParentWnd, UINT nID, LPCTSTR lpszWindowName);
    // Painting hook of windows that keep a backing image.
    virtual void OnWidgetPaint() {}
    virtual void OnWidgetResize() {}
    // The image GetDC draws on; null for windows that keep none.
    virtual std::shared_ptr<QImage> BackingImage() { return nullptr; }
    // Shows what was drawn into the backing image.
    void RefreshWidget();

    UINT m_nID = 0;

private:
    friend struct WndImpl;
    friend class WndEventFilter;
    void AddChild(CWnd* pChild);
    void RemoveChild(CWnd* pChild);
    // Stops posting to this window and its children: their widgets go with this one's.
    void DetachPostTargets();

    std::unique_ptr<WndImpl> m_impl;
    CWnd* m_pParent = nullptr;
    std::vector<CWnd*> m_children;
};

// Message-table rows that unpack the standard window messages.
namespace msgmap {

// int OnCreate(LPCREATESTRUCT)
template <auto Pmf>
constexpr MessageEntry OnCreate()
{
    return {MessageEntry::Kind::Message, WM_CREATE, WM_CREATE,
            [](CCmdTarget* p, UINT, WPARAM, LPARAM l, CCmdUI*) -> LRESULT {
                return (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(reinterpret_cast<LPCREATESTRUCT>(l));
            }};
}

// void OnXButtonY(UINT nFlags, CPoint point) for a mouse message.
template <auto Pmf>
constexpr MessageEntry Mouse(UINT message)
{
    return {MessageEntry::Kind::Message, message, message,
            [](CCmdTarget* p, UINT, WPARAM w, LPARAM l, CCmdUI*) -> LRESULT {
                (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
                return 0;
            }};
}

// void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
template <auto Pmf>
constexpr MessageEntry OnHScroll()
{
    return {MessageEntry::Kind::Message, WM_HSCROLL, WM_HSCROLL,
            [](CCmdTarget* p, UINT, WPARAM w, LPARAM l, CCmdUI*) -> LRESULT {
                (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(LOWORD(w), HIWORD(w), reinterpret_cast<CScrollBar*>(l));
                return 0;
            }};
}

// void OnTimer(UINT_PTR nIDEvent)
template <auto Pmf>
constexpr MessageEntry OnTimer()
{
    return {MessageEntry::Kind::Message, WM_TIMER, WM_TIMER,
            [](CCmdTarget* p, UINT, WPARAM w, LPARAM, CCmdUI*) -> LRESULT {
                (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(static_cast<UINT_PTR>(w));
                return 0;
            }};
}

// BOOL OnNotify(UINT id, NMHDR* pNMHDR, LRESULT* pResult); the result says whether it was handled.
template <auto Pmf>
constexpr MessageEntry OnNotify()
{
    return {MessageEntry::Kind::Message, WM_NOTIFY, WM_NOTIFY,
            [](CCmdTarget* p, UINT, WPARAM w, LPARAM l, CCmdUI*) -> LRESULT {
                LRESULT result = 0;
                return (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(static_cast<UINT>(w), reinterpret_cast<NMHDR*>(l), &result);
            }};
}

}  // namespace msgmap
