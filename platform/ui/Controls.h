#pragma once
// Controls and control bars: scroll bar, static text, tool bars, the rebar that arranges them in
// rows of bands, the status bar and dialog bars laid out from a template.
#include <vector>

#include "platform/core/WinStyles.h"
#include "platform/ui/Wnd.h"

class CBitmap;
class QObject;
struct LockKeyState;

// Bar styles (accepted for the record; the layout follows the calls).
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x4000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0800;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr DWORD RBBS_BREAK = 0x0001;
constexpr DWORD RBBS_FIXEDBMP = 0x0020;
constexpr DWORD RBBS_GRIPPERALWAYS = 0x0080;

class CScrollBar : public CWnd {
public:
    // A horizontal scroll bar. User actions reach the parent as WM_HSCROLL (code | position << 16,
    // this bar); the thumb stays where the program puts it, except while it is dragged.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
};

class CStatic : public CWnd {
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, bool bRightAligned = false);
};

class CControlBar : public CWnd {
public:
    // Tooltips for the bar's child controls, also those made later, come from the bar's
    // WM_NOTIFY handler.
    BOOL EnableToolTips(BOOL bEnable = TRUE);

protected:
    // Gives the controls made so far their tooltips, when enabled.
    void ApplyToolTips();

private:
    QObject* m_pTipFilter = nullptr;  // owned by the bar's widget
};

class CToolBar : public CControlBar {
public:
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    // The button list and the strip of the tool-bar resource nIDResource.
    BOOL LoadToolBar(UINT nIDResource);
    // The strip of 16 x 15 images, one per button that is not a separator.
    BOOL LoadBitmap(UINT nIDResource);
    // Buttons in order; 0 (ID_SEPARATOR) is a separator.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int nIndex) const { return m_buttons.at(static_cast<size_t>(nIndex)); }
    // Whether the button of nID is enabled now (after the last update).
    BOOL IsButtonEnabled(UINT nID) const;

private:
    std::vector<UINT> m_buttons;
    std::shared_ptr<QImage> m_strip;
};

class CReBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT nID = AFX_IDW_REBAR);
    // Adds pBar as a band with an optional label; RBBS_BREAK starts a new row.
    BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The bands of row nRow, in order.
    const std::vector<CWnd*>& GetRow(int nRow) const { return m_rows.at(static_cast<size_t>(nRow)); }

private:
    std::vector<std::vector<CWnd*>> m_rows;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // Panes: ID_SEPARATOR is the message pane, the others are key-state indicators.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_indicators.size()); }
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText);
    CString GetPaneText(int nIndex) const;
    // Lights each lock-key indicator whose key is on and greys the others; hides those whose key
    // the window system does not report, rather than show a light that never changes.
    void ShowLockKeys(const LockKeyState& state);

private:
    std::vector<UINT> m_indicators;
    std::vector<QWidget*> m_panes;
    CString m_strIdle;  // the message pane's text last set, shown again after a prompt
};

class CDialogBar : public CControlBar {
public:
    // A bar laid out from dialog-bar template nIDTemplate.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

private:
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

// Dialog units to pixels for the bars' font.
CRect DialogUnitsToPixels(int x, int y, int cx, int cy);
