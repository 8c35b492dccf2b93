#pragma once
// The main window: a Qt main window with menu bar, tool bars, status bar and the view as its
// central widget. Commands from the menu, the tool bars and the accelerators are routed
// view -> document -> frame -> application.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Wnd.h"

class CDocument;
class CView;
class CMenu;
struct FrameImpl;
class QAction;

// What a frame needs to create its view: the view's maker and the document it shows.
struct CCreateContext {
    std::function<std::unique_ptr<CView>()> newView;
    CDocument* pCurrentDoc = nullptr;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Builds the main window with its menu (from the menu table nIDResource) and sends WM_CREATE.
    // pContext, when given, makes the view during creation.
    virtual BOOL LoadFrame(UINT nIDResource, CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL IsFrameWnd() const override { return TRUE; }

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView);
    CDocument* GetActiveDocument() const;

    // The menu bar; null when the frame has none.
    CMenu* GetMenu() const;
    // Window caption: "document title - application title".
    void OnUpdateFrameTitle();
    // Runs the update handlers of every menu item and tool-bar button, and shows the lock keys
    // on the status bar.
    void UpdateCommandUI();
    // Closes the frame after the document agrees (asks to save a modified song).
    void OnClose();
    void OnAppExit();
    // View menu: shows or hides the tool bar or the status bar, and ticks the item.
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    // Active view, then this frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Lets files be dropped onto the window; they go to OnDropFiles.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // Local files dropped onto the window, in order, after the drop has ended: opens the first as
    // File Open would. A drop is taken only while the Open command is enabled.
    virtual void OnDropFiles(const std::vector<CString>& files);

    // Makes an action's enabled state follow the update handlers of its command.
    void RegisterCommandAction(QAction* action);
    // Puts a bar widget at the top of the window, or at the bottom for the status bar.
    void AddBarWidget(QWidget* widget, bool bBottom);

    CString m_strTitle;  // the application part of the caption

protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

private:
    friend struct FrameImpl;
    CWnd* ControlBarOf(UINT nID);
    CCreateContext* m_pCreateContext = nullptr;
    std::unique_ptr<FrameImpl> m_frame;
    CView* m_pActiveView = nullptr;
};
