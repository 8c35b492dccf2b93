// The main window comes back as the user left it: place, size, maximized or not, and the bars the
// View menu shows. Settings that no screen or window could have are ignored.
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "MenuClicks.h"

namespace {

namespace fs = std::filesystem;

class WindowStateTest : public AppTest {
protected:
    QWidget* Window() const { return Frame()->GetWidget(); }
    // Whether the View menu ticks the bar's item when the user opens it.
    bool BarShown(UINT nViewCommand)
    {
        QMenu* menu = OpenMenuOf(Frame(), nViewCommand);
        const bool bTicked = menu && MenuItem(Frame(), nViewCommand)->isChecked();
        if (menu) menu->close();
        return bTicked;
    }
    // Ends the program from the File menu and starts it again.
    void ExitAndStart()
    {
        ChooseMenuItem(Frame(), ID_APP_EXIT);
        ASSERT_FALSE(Frame()->IsWindow());
        app.ExitInstance();
        ASSERT_TRUE(Start());
    }
    void WriteSettings(const std::string& text) const
    {
        fs::create_directories(fs::path(SettingsFile()).parent_path());
        std::ofstream(SettingsFile()) << text;
    }
};

TEST_F(WindowStateTest, PlaceSizeAndBarsComeBackAtTheNextStart)
{
    ASSERT_TRUE(Start());
    const QRect placed(40, 30, 700, 500);
    Window()->setGeometry(placed);  // as the window manager does when the user drags the frame
    ChooseMenuItem(Frame(), ID_VIEW_TOOLBAR);
    ChooseMenuItem(Frame(), ID_VIEW_STATUS_BAR);
    ASSERT_FALSE(BarShown(ID_VIEW_TOOLBAR));

    ExitAndStart();
    EXPECT_EQ(Window()->geometry(), placed);
    EXPECT_FALSE(Window()->isMaximized());
    EXPECT_FALSE(BarShown(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(BarShown(ID_VIEW_STATUS_BAR));
    EXPECT_TRUE(Frame()->m_wndToolBar.GetWidget()->isHidden());
    EXPECT_TRUE(Frame()->m_wndStatusBar.GetWidget()->isHidden());

    // Maximized, it comes back maximized, and its normal place is kept for when it is restored.
    ChooseMenuItem(Frame(), ID_VIEW_TOOLBAR);
    Window()->showMaximized();
    ExitAndStart();
    EXPECT_TRUE(Window()->isMaximized());
    EXPECT_EQ(Window()->normalGeometry(), placed);
    EXPECT_TRUE(BarShown(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(BarShown(ID_VIEW_STATUS_BAR));
}

TEST_F(WindowStateTest, AWindowPastTheScreenIsBroughtOntoIt)
{
    ASSERT_TRUE(Start());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window cannot be narrower than its bars; the window system may add a frame around it.
    const QSize small = QSize(400, 300).expandedTo(Window()->minimumSizeHint());
    constexpr int kFramePx = 4;
    app.ExitInstance();
    const struct { const char* what; const char* settings; QRect expected; } cases[] = {
        {"off to the right and below", "Left=5000\nTop=4000\nWidth=400\nHeight=300\n",
         QRect(screen.bottomRight() - QPoint(small.width() - 1, small.height() - 1), small)},
        {"larger than the screen", "Left=10\nTop=10\nWidth=9000\nHeight=9000\n", screen},
        {"above and left of it", "Left=-3000\nTop=-50\nWidth=400\nHeight=300\n", QRect(screen.topLeft(), small)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(std::string("[Main Window]\n") + c.settings);
        ASSERT_TRUE(Start());
        const QRect r = Window()->geometry();
        EXPECT_EQ(r.size(), c.expected.size());
        EXPECT_LE((r.topLeft() - c.expected.topLeft()).manhattanLength(), 2 * kFramePx)
            << r.x() << "," << r.y() << " for " << c.expected.x() << "," << c.expected.y();
        app.ExitInstance();
    }
}

TEST_F(WindowStateTest, SettingsNoWindowCouldHaveGiveTheDefaultWindow)
{
    ASSERT_TRUE(Start());
    const QRect fresh = Window()->geometry();
    app.ExitInstance();
    const char* kBroken[] = {
        "[Main Window]\nLeft=10\nTop=10\nWidth=abc\nHeight=300\nToolBar=7\nStatusBar=yes\n",
        "[Main Window]\nLeft=10\nTop=10\nWidth=0\nHeight=-300\nMaximized=2\n",
        "[Main Window]\nLeft=10\nTop=10\nWidth=99999999999\nHeight=300\n",
        "[Main Window]\nLeft=10\nWidth=400\nHeight=300\n",  // no Top
        "\x01\x02\x03 not a settings file\n\xff\xfe",
    };
    for (const char* settings : kBroken) {
        SCOPED_TRACE(settings);
        WriteSettings(settings);
        uitest::Reset();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(Window()->geometry(), fresh);
        EXPECT_FALSE(Window()->isMaximized());
        EXPECT_TRUE(BarShown(ID_VIEW_TOOLBAR));
        EXPECT_TRUE(BarShown(ID_VIEW_STATUS_BAR));
        app.ExitInstance();
    }
}

}  // namespace
