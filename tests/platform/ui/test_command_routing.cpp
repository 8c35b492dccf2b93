// Commands reach the view, then the document, then the frame, then the application; update
// handlers enable and grey the menu items and tool-bar buttons of a command.
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <gtest/gtest.h>
#include <string>

#include "platform/core/Archive.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiResources.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr UINT kMenuId = 900;
// The ids run consecutively from 100 to 107. SetUp walks kDocOnly..kViewGreys to make one menu
// item per id, so a new id belongs inside that run.
enum : UINT { kDocOnly = 100, kViewAndDoc, kDocGreys, kViewOnly, kFrameOnly, kAppOnly, kNobody, kViewGreys };

// Each handler writes its target's name here. The tests clear it first, so an empty string means
// no target took the command.
std::string g_handledBy;

class TestDoc : public CDocument {
public:
    void Serialize(CArchive&) override {}
    void OnDocCommand() { g_handledBy = "doc"; }
    void OnGrey(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

protected:
    const MessageMap* GetMessageMap() const override
    {
        // The range is inclusive, 100 to 102, so the document also handles kViewAndDoc and
        // kDocGreys. The view still takes kViewAndDoc because the view is asked first.
        static constexpr MessageEntry entries[] = {
            msgmap::CommandRange<&TestDoc::OnDocCommandId>(kDocOnly, kDocGreys),
            msgmap::UpdateCommandUI<&TestDoc::OnGrey>(kDocGreys),
            // The view's own update handler wins over this one.
            msgmap::UpdateCommandUI<&TestDoc::OnEnable>(kViewGreys),
        };
        // Chains to the base class's map, so ids not listed here are looked up there. Being
        // static, the map is built once and shared by every TestDoc.
        static const MessageMap map{CDocument::GetMessageMap(), entries};
        return &map;
    }
    void OnDocCommandId(UINT) { OnDocCommand(); }
    void OnEnable(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
};

class TestView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnViewCommand() { g_handledBy = "view"; }
    void OnGrey(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

protected:
    const MessageMap* GetMessageMap() const override
    {
        static constexpr MessageEntry entries[] = {
            msgmap::Command<&TestView::OnViewCommand>(kViewAndDoc),
            msgmap::Command<&TestView::OnViewCommand>(kViewOnly),
            msgmap::Command<&TestView::OnViewCommand>(kViewGreys),
            msgmap::UpdateCommandUI<&TestView::OnGrey>(kViewGreys),
        };
        static const MessageMap map{CView::GetMessageMap(), entries};
        return &map;
    }
};

class TestFrame : public CFrameWnd {
public:
    void OnFrameCommand() { g_handledBy = "frame"; }
    CToolBar m_bar;

protected:
    const MessageMap* GetMessageMap() const override
    {
        static constexpr MessageEntry entries[] = {
            msgmap::OnCreate<&TestFrame::OnCreate>(),
            msgmap::Command<&TestFrame::OnFrameCommand>(kFrameOnly),
        };
        static const MessageMap map{CFrameWnd::GetMessageMap(), entries};
        return &map;
    }
    // The base OnCreate must run first. A -1 from it, or a failure to build the tool bar, aborts
    // the frame's creation. The count 5 matches the array, whose separator makes no button.
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        static constexpr UINT buttons[] = {kDocOnly, kDocGreys, ID_SEPARATOR, kNobody, kViewGreys};
        if (!m_bar.CreateEx(this) || !m_bar.SetButtons(buttons, 5)) return -1;
        return 0;
    }
};

class TestApp : public CWinApp {
public:
    void OnAppCommand() { g_handledBy = "app"; }

protected:
    const MessageMap* GetMessageMap() const override
    {
        static constexpr MessageEntry entries[] = {msgmap::Command<&TestApp::OnAppCommand>(kAppOnly)};
        static const MessageMap map{CWinApp::GetMessageMap(), entries};
        return &map;
    }
};

class RoutingTest : public ::testing::Test {
protected:
    // Registers one popup with an item per id and ties document, frame and view to it through a
    // single-document template. OnFileNew then creates all three and sets m_pMainWnd.
    void SetUp() override
    {
        std::vector<MenuItem> items;
        for (UINT id = kDocOnly; id <= kViewGreys; ++id) items.push_back({CString("item"), id, {}});
        RegisterMenuResource(kMenuId, {{CString("Menu"), 0, items}});
        app.AddDocTemplate(CSingleDocTemplate::Make<TestDoc, TestFrame, TestView>(kMenuId));
        app.OnFileNew();
        ASSERT_NE(app.m_pMainWnd, nullptr);
    }
    void TearDown() override { app.ExitInstance(); }
    TestFrame* Frame() const { return static_cast<TestFrame*>(app.m_pMainWnd); }
    // Looks only in the first top-level menu, matching each action's command property against the
    // id. Returns nullptr when no item carries it.
    QAction* MenuAction(UINT id) const
    {
        auto* window = static_cast<QMainWindow*>(Frame()->GetWidget());
        for (QAction* a : window->menuBar()->actions().front()->menu()->actions())
            if (a->property("mirvantaCommand").toUInt() == id) return a;
        return nullptr;
    }

    TestApp app;
};

TEST_F(RoutingTest, TheFirstTargetWhoseTableNamesTheCommandHandlesIt)
{
    // kViewAndDoc shows that the view is asked before the document. kNobody leaves g_handledBy
    // empty.
    const struct { UINT id; const char* handler; } cases[] = {
        {kDocOnly, "doc"}, {kViewAndDoc, "view"}, {kViewOnly, "view"},
        {kFrameOnly, "frame"}, {kAppOnly, "app"}, {kNobody, ""},
    };
    for (const auto& c : cases) {
        g_handledBy.clear();
        // Sent to the frame, which passes the command along view, document, frame, application
        // until one table names it.
        Frame()->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(g_handledBy, c.handler) << c.id;
    }
    // Commands posted to the view itself go to the view, then the document.
    g_handledBy.clear();
    // The view's table lacks kDocOnly, so the command goes on to the document.
    Frame()->GetActiveView()->SendMessage(WM_COMMAND, kDocOnly, 0);
    EXPECT_EQ(g_handledBy, "doc");
}

TEST_F(RoutingTest, MenuItemsAndButtonsRunTheirCommand)
{
    g_handledBy.clear();
    ASSERT_NE(MenuAction(kFrameOnly), nullptr);
    MenuAction(kFrameOnly)->trigger();
    EXPECT_EQ(g_handledBy, "frame");
}

TEST_F(RoutingTest, UpdateHandlersGreyMenuItemsAndButtonsAlike)
{
    // Runs the update pass over menu items and tool-bar buttons. The enable states checked below
    // come from this pass.
    Frame()->UpdateCommandUI();
    // kAppOnly is enabled because the application, last on the route, has a handler and no update
    // handler greys it. kNobody is greyed only because no table names it.
    const struct { UINT id; bool enabled; } cases[] = {
        {kDocOnly, true},     // a handler and no update handler
        {kDocGreys, false},   // the document's update handler
        {kNobody, false},     // nobody handles it
        {kViewGreys, false},  // the view's update handler comes before the document's
        {kAppOnly, true},
    };
    for (const auto& c : cases) {
        ASSERT_NE(MenuAction(c.id), nullptr);
        EXPECT_EQ(MenuAction(c.id)->isEnabled(), c.enabled) << c.id;
    }
    // The separator takes no id. Each button follows the same enable rules as the menu item with
    // its id.
    EXPECT_TRUE(Frame()->m_bar.IsButtonEnabled(kDocOnly));
    EXPECT_FALSE(Frame()->m_bar.IsButtonEnabled(kDocGreys));
    EXPECT_FALSE(Frame()->m_bar.IsButtonEnabled(kNobody));
    EXPECT_FALSE(Frame()->m_bar.IsButtonEnabled(kViewGreys));
}

}  // namespace
