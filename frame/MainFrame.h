#pragma once
// The main window: a rebar with five tool bars in two rows and the measure bar, a status bar,
// the menu with the sample-song item, tooltips for the program's own buttons, and the measure
// scroll bar that chooses the measure shown or, during playback, where the music goes on.
#include "frame/MeasureBar.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FrameWnd.h"

class CMirvantaDoc;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // Keeps the window's state for the next run, then closes as every frame does.
    LRESULT OnCloseWindow(WPARAM wParam, LPARAM lParam);
    BOOL OnToolTipText(UINT nId, NMHDR* pNMHDR, LRESULT* pResult);
    // Moves the keyboard focus to the other pane (PaneFocus.cpp).
    void OnNextPane();
    // The measure keys, handed to the measure scroll bar's handler (MeasureKeys.cpp).
    void OnMeasureKey(UINT nId);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndPlayBar;
    CToolBar m_wndSongBar;
    CToolBar m_wndMeasureEditBar;
    CToolBar m_wndNoteBar;
    CReBar m_wndReBar;
    CMeasureBar m_wndMeasureBar;

protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

private:
    // The measure scroll bar (control 1062), or null.
    CWnd* MeasureScrollBar() const;
    void ScrollWhilePlaying(CMirvantaDoc* pDoc, CWnd* pBar, UINT nSBCode, int nPos);
    void ScrollScore(CMirvantaDoc* pDoc, CWnd* pBar, UINT nSBCode, int nPos);
};
