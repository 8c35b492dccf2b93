// The status bar's lock-key indicators: lit while the key is on, grey while it is off, and hidden
// where the window system does not say (offscreen here, as under Wayland) instead of showing
// lights that never change.
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/UiResources.h"

namespace {

constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// The panes by their texts, in the order of the expectations below.
constexpr const char* kPaneTexts[] = {"CAP", "NUM", "SCRL", "KANA"};

class StatusFrame : public CFrameWnd {
public:
    CStatusBar m_bar;

protected:
    const MessageMap* GetMessageMap() const override
    {
        static constexpr MessageEntry entries[] = {msgmap::OnCreate<&StatusFrame::OnCreate>()};
        static const MessageMap map{CFrameWnd::GetMessageMap(), entries};
        return &map;
    }
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        if (!m_bar.Create(this) || !m_bar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) return -1;
        return 0;
    }
};

class LockKeyIndicators : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCommandString(ID_INDICATOR_CAPS, "CAP");
        RegisterCommandString(ID_INDICATOR_NUM, "NUM");
        RegisterCommandString(ID_INDICATOR_SCRL, "SCRL");
        RegisterCommandString(ID_INDICATOR_KANA, "KANA");
        ASSERT_TRUE(m_frame.LoadFrame(0));
        m_frame.ShowWindow(SW_SHOW);
    }
    // What the user sees of each indicator, CAP NUM SCRL KANA: L lit, g grey, - not there.
    std::string Seen() const
    {
        std::string seen;
        for (const char* text : kPaneTexts) {
            const QLabel* pane = nullptr;
            for (const QLabel* l : m_frame.m_bar.GetWidget()->findChildren<QLabel*>())
                if (l->text() == text) pane = l;
            seen += !pane || !pane->isVisible() ? '-' : pane->isEnabled() ? 'L' : 'g';
        }
        return seen;
    }

    StatusFrame m_frame;
};

TEST_F(LockKeyIndicators, OffscreenNoIndicatorIsShown)
{
    EXPECT_EQ(Seen(), "----");
    m_frame.UpdateCommandUI();  // the idle-time update asks again
    EXPECT_EQ(Seen(), "----");
}

TEST_F(LockKeyIndicators, EachIndicatorFollowsItsKey)
{
    constexpr unsigned kAll = kLockCaps | kLockNum | kLockScroll | kLockKana;
    const struct { const char* what; LockKeyState state; const char* seen; } cases[] = {
        {"all off", {kAll, 0}, "gggg"},
        {"Caps Lock on", {kAll, kLockCaps}, "Lggg"},
        {"Num and Scroll Lock on", {kAll, kLockNum | kLockScroll}, "gLLg"},
        {"all on", {kAll, kAll}, "LLLL"},
        {"a keyboard without a Kana light", {kLockCaps | kLockNum | kLockScroll, kLockCaps}, "Lgg-"},
        {"nothing reported", {0, 0}, "----"},
    };
    for (const auto& c : cases) {
        m_frame.m_bar.ShowLockKeys(c.state);
        EXPECT_EQ(Seen(), c.seen) << c.what;
    }
}

}  // namespace
