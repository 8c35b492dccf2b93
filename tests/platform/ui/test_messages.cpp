// Posting from other threads, sending, and the text and scroll messages of controls.
#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/Controls.h"

namespace {

// A private message number from the range at and above WM_USER, handled only through this file's
// own message map.
constexpr UINT WM_TEST = WM_USER + 7;

class Receiver : public CWnd {
public:
    // Records the sender's wParam and returns lParam doubled, so a send can tell the result came
    // from this handler: lParam 21 gives 42.
    LRESULT OnTest(WPARAM wParam, LPARAM lParam)
    {
        received.push_back(static_cast<int>(wParam));
        // Once false it stays false, so one call off the application's main thread cannot be
        // hidden by later calls on it.
        onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        return lParam * 2;
    }
    std::vector<int> received;
    bool onUiThread = true;

protected:
    // Routes WM_TEST to OnTest and chains to CWnd's map for everything else; the statics are built
    // on the first call and shared by every Receiver.
    const MessageMap* GetMessageMap() const override
    {
        static constexpr MessageEntry entries[] = {msgmap::Message<&Receiver::OnTest>(WM_TEST)};
        static const MessageMap map{CWnd::GetMessageMap(), entries};
        return &map;
    }
};

TEST(Messages, PostedMessagesFromManyThreadsArriveOnTheUiThreadInTheirOrder)
{
    Receiver wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "receiver", 0, CRect(0, 0, 10, 10), nullptr, 1));
    // Each post carries t*10000+i, so kEach must stay below 10000 or the decoding below would mix
    // threads up.
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&wnd, t] {
            for (int i = 0; i < kEach; ++i) wnd.PostMessage(WM_TEST, static_cast<WPARAM>(t * 10000 + i), 0);
        });
    for (std::thread& th : threads) th.join();
    // The joined threads have only queued their posts; the handler runs only once the event loop
    // takes them.
    EXPECT_TRUE(wnd.received.empty());  // nothing runs before the UI thread takes its messages
    QCoreApplication::processEvents();
    ASSERT_EQ(wnd.received.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_TRUE(wnd.onUiThread);
    // Only per-thread order is checked: posts of different threads may interleave, but each
    // thread's values must come as 0, 1, 2 and so on.
    std::vector<int> last(kThreads, -1);
    for (int v : wnd.received) {
        // For example 20007 decodes to thread 2, post 7.
        const int t = v / 10000, i = v % 10000;
        EXPECT_EQ(i, last[t] + 1) << "thread " << t;
        last[t] = i;
    }
}

TEST(Messages, SendRunsTheHandlerAtOnceAndADestroyedWindowTakesNoPosts)
{
    Receiver wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "receiver", 0, CRect(0, 0, 10, 10), nullptr, 1));
    EXPECT_EQ(wnd.SendMessage(WM_TEST, 5, 21), 42);
    EXPECT_EQ(wnd.received, std::vector<int>{5});
    // A message no map in the chain handles yields 0.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 99, 0, 0), 0);  // nobody handles it
    wnd.DestroyWindow();
    // PostMessage reports failure after DestroyWindow, and the processEvents below shows 6 is
    // never delivered late.
    EXPECT_FALSE(wnd.PostMessage(WM_TEST, 6, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(wnd.received, std::vector<int>{5});
}

TEST(Messages, AWindowMayGoAwayWhileAnotherThreadPostsToIt)
{
    Receiver wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "receiver", 0, CRect(0, 0, 10, 10), nullptr, 1));
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0}, refused{0};
    std::thread poster([&] {
        // Each post is counted by PostMessage's result, until the main thread sets stop.
        for (int i = 0; !stop; ++i) (wnd.PostMessage(WM_TEST, static_cast<WPARAM>(i), 0) ? accepted : refused)++;
    });
    while (accepted < 100) QCoreApplication::processEvents();
    // The widget is deleted while posts keep coming; what was queued for it is dropped.
    wnd.DestroyWindow();
    // Runs pending deferred deletions now, so the widget is deleted while the poster is still
    // sending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (refused == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    stop = true;
    poster.join();
    QCoreApplication::processEvents();
    EXPECT_GT(refused.load(), 0);
    EXPECT_FALSE(wnd.IsWindow());
    // Posts accepted just before destruction may be dropped, so received may be smaller than
    // accepted but not larger.
    EXPECT_LE(wnd.received.size(), static_cast<size_t>(accepted.load()));
}

TEST(Messages, ControlsFoundByIdentifierTakeTextAndScrollSettings)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", 0, CRect(0, 0, 300, 40), nullptr, 0));
    CControlBar bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr, 0, CRect(0, 0, 300, 40), &parent, 7));
    CStatic label;
    ASSERT_TRUE(label.Create("old", 0, CRect(0, 0, 40, 20), &bar, 1065));
    CScrollBar scroll;
    ASSERT_TRUE(scroll.Create(0, CRect(50, 0, 250, 20), &bar, 1062));

    // Searched through the bars, as the view reaches the measure bar's controls.
    CWndBase* found = parent.FindChildControl(1065);
    ASSERT_EQ(found, &label);
    // Non-ASCII text checks that WM_SETTEXT keeps the string unchanged.
    found->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12小節"));
    EXPECT_EQ(label.GetWindowText(), CString("12小節"));

    CWndBase* bar1062 = parent.FindChildControl(1062);
    ASSERT_EQ(bar1062, &scroll);
    bar1062->SetScrollRange(1, 9, FALSE);
    // SetScrollPos returns the position before the call, expected to be the new range's minimum,
    // 1.
    EXPECT_EQ(bar1062->SetScrollPos(4), 1);
    int nMin = 0, nMax = 0;
    scroll.GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 9);
    EXPECT_EQ(scroll.GetScrollPos(), 4);
    // An identifier that no child has gives nullptr.
    EXPECT_EQ(parent.FindChildControl(999), nullptr);
}

}  // namespace
