// The main frame on the running program: its bars, menu and tooltips, and the measure scroll bar
// in the score display and during playback, driven through the real scroll-bar widget.
#include <QHelpEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <sstream>

#include "platform/ui/Menu.h"
#include "platform/ui/UiResources.h"
#include "res/Texts.h"
#include "tests/app/AppFixture.h"
#include "tests/platform/ui/ScrollBarInput.h"
#include "res/Ids.h"

namespace {

constexpr char kMeasureKeys[] = " (\u2190 \u2192 PgUp PgDn Home End)";

// n 4/4 measures of one whole note each.
std::string Measures(int n)
{
    std::ostringstream s;
    for (int i = 0; i < n; ++i) s << "measure 4/4\nnote 60 start=0 dur=288 y=130\n";
    return s.str();
}

class MainFrameTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
    }
    CWnd* ScrollWnd() const { return Frame()->m_wndMeasureBar.GetDlgItem(IDC_MEASURE_SCROLL); }
    QScrollBar* Bar() const { return static_cast<QScrollBar*>(ScrollWnd()->GetWidget()); }
    CString Label() const { return Frame()->m_wndMeasureBar.GetDlgItem(IDC_MEASURE_LABEL)->GetWindowText(); }
    static CString LabelFor(int n)
    {
        CString s;
        s.Format(txtMeasureLabel.Get(), n);
        return s;
    }
    // A song of n measures shown at measure `at`, as after a load and scrolling there.
    void ShowSong(int n, int at)
    {
        LoadSongText(Measures(n));
        ScrollWnd()->SetScrollRange(1, n, FALSE);
        ScrollWnd()->SetScrollPos(at);
        Doc()->SetCurrentMeasure(Doc()->FindMeasure(at));
    }
    void Drag(int pos)
    {
        uitest::PressThumb(Bar());
        uitest::MoveThumb(Bar(), pos);
    }
    void Release() { uitest::ReleaseThumb(Bar()); }
    int CurrentNumber() const { return Doc()->CurrentMeasure()->nNumber; }
};

TEST_F(MainFrameTest, RebarHoldsTheFiveToolBarsAndTheMeasureBarInTwoRows)
{
    CMainFrame* f = Frame();
    ASSERT_EQ(f->m_wndReBar.GetRowCount(), 2);
    EXPECT_EQ(f->m_wndReBar.GetRow(0), (std::vector<CWnd*>{&f->m_wndToolBar, &f->m_wndPlayBar, &f->m_wndSongBar, &f->m_wndMeasureEditBar}));
    EXPECT_EQ(f->m_wndReBar.GetRow(1), (std::vector<CWnd*>{&f->m_wndNoteBar, &f->m_wndMeasureBar}));

    const struct { CToolBar* bar; std::vector<UINT> buttons; } bars[] = {
        {&f->m_wndToolBar, {57600, 57601, 57603, 0, 57664, 57669}},
        {&f->m_wndPlayBar, {ID_PLAY, ID_PLAY_RANGE, ID_PLAYLIST, 0, ID_PAUSE, 0, ID_STOP}},
        {&f->m_wndSongBar, {ID_TUNING, ID_KEY_SIGNATURE, ID_TIME_SIGNATURE, ID_TEMPO, ID_INSTRUMENT, ID_CAPO}},
        {&f->m_wndMeasureEditBar, {ID_DELETE_MEASURES, ID_INSERT_MEASURE, ID_COPY_MEASURES, ID_MOVE_MEASURES, 0, ID_NEXT_MEASURE_PREVIEW}},
        {&f->m_wndNoteBar, {ID_SHARP, ID_FLAT, ID_NATURAL, ID_NO_ACCIDENTAL, 0, ID_LENGTH_CLEAR, ID_LENGTH_2,
                            ID_LENGTH_4, ID_LENGTH_8, ID_LENGTH_16, ID_LENGTH_32, 0, ID_TRIPLET, 0,
                            ID_HAND_POSITION, 0, ID_UNFINGERED_NOTES}},
    };
    for (const auto& b : bars) {
        std::vector<UINT> ids;
        for (int i = 0; i < b.bar->GetCount(); ++i) ids.push_back(b.bar->GetItemID(i));
        EXPECT_EQ(ids, b.buttons);
    }
    EXPECT_EQ(f->m_wndStatusBar.GetCount(), 5);
}

TEST_F(MainFrameTest, TheSampleItemOfTheMenuCarriesTheSampleSongCommand)
{
    CMenu* menu = Frame()->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), 5);  // File, Edit, View, the sample item, Help
    EXPECT_EQ(menu->GetMenuItemID(3), 366u);
    CString text;
    menu->GetMenuString(3, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(txtMenuSampleSong.Get()));
}

TEST_F(MainFrameTest, TheStatusBarShowsAPromptAndThenItsMessageAgain)
{
    CStatusBar& bar = Frame()->m_wndStatusBar;
    EXPECT_EQ(bar.GetPaneText(0), CString(txtStatusReady.Get()));
    auto* qbar = static_cast<QStatusBar*>(bar.GetWidget());
    qbar->showMessage(QString::fromUtf8(FindCommandPrompt(ID_FILE_OPEN).c_str()));  // hovering Open
    EXPECT_EQ(bar.GetPaneText(0), FindCommandPrompt(ID_FILE_OPEN));
    qbar->clearMessage();  // the mouse moved on
    EXPECT_EQ(bar.GetPaneText(0), CString(txtStatusReady.Get()));
}

TEST_F(MainFrameTest, TheViewMenuHidesAndShowsTheBarsAndTicksItsItems)
{
    auto state = [this](UINT id) {
        CCmdUI ui(id);
        ui.DoUpdate(Frame());
        return ui.m_nCheck;
    };
    const struct { UINT id; CWnd* bar; } cases[] = {
        {ID_VIEW_TOOLBAR, &Frame()->m_wndToolBar},
        {ID_VIEW_STATUS_BAR, &Frame()->m_wndStatusBar},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(state(c.id), 1) << c.id;
        Command(c.id);
        EXPECT_FALSE(c.bar->IsWindowVisible()) << c.id;
        EXPECT_EQ(state(c.id), 0) << c.id;
        Command(c.id);
        EXPECT_TRUE(c.bar->IsWindowVisible()) << c.id;
    }
}

TEST_F(MainFrameTest, OwnButtonsGetTheFramesTooltipsAndOthersAreLeftToTheStandardOnes)
{
    auto ask = [this](CWnd* pWnd, UINT id, CString* pText) {
        TOOLTIPTEXTA ttt{};
        ttt.hdr.idFrom = id;
        ttt.hdr.code = TTN_NEEDTEXTA;
        const LRESULT handled = pWnd->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&ttt));
        if (handled && pText) *pText = ttt.lpszText;
        return handled != 0;
    };
    CString text;
    EXPECT_TRUE(ask(Frame(), ID_LENGTH_4, &text));
    EXPECT_EQ(text, CString(txtTipLength4.Get()));
    for (UINT id : {310u, 314u, 324u, 329u, 335u, 339u, 353u, 365u}) EXPECT_TRUE(ask(Frame(), id, nullptr)) << id;
    for (UINT id : {57600u, 57603u, 315u, 330u, 352u, 366u}) EXPECT_FALSE(ask(Frame(), id, nullptr)) << id;
    EXPECT_FALSE(FindCommandTip(57600).IsEmpty());  // the standard tip of the New button

    // Every control of the measure bar shares the bar's own tip, which names the measure keys.
    EXPECT_TRUE(ask(&Frame()->m_wndMeasureBar, IDC_MEASURE_SCROLL, &text));
    EXPECT_EQ(text, CString(txtMeasureBarTip.Get()) + kMeasureKeys);
    EXPECT_TRUE(ask(&Frame()->m_wndMeasureBar, IDC_MEASURE_LABEL, nullptr));
    EXPECT_FALSE(ask(&Frame()->m_wndMeasureBar, 0, nullptr));
}

TEST_F(MainFrameTest, HoveringAButtonShowsItsTip)
{
    auto hover = [](CToolBar& bar, UINT id) {
        auto* qbar = static_cast<QToolBar*>(bar.GetWidget());
        for (QAction* a : qbar->actions()) {
            if (a->property("mirvantaCommand").toUInt() != id) continue;
            QWidget* button = qbar->widgetForAction(a);
            QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(button, &event);
            return QToolTip::text();
        }
        return QString("no button");
    };
    EXPECT_EQ(hover(Frame()->m_wndNoteBar, ID_LENGTH_4), QString::fromUtf8(txtTipLength4.Get()));
    EXPECT_EQ(hover(Frame()->m_wndPlayBar, ID_STOP), QString::fromUtf8(txtTipStop.Get()) + " (Esc)");
    EXPECT_EQ(hover(Frame()->m_wndPlayBar, ID_PAUSE), QString::fromUtf8(txtTipPause.Get()) + " (Space)");
    EXPECT_EQ(hover(Frame()->m_wndToolBar, ID_FILE_NEW), QString::fromUtf8(FindCommandTip(ID_FILE_NEW).c_str()));

    // The measure bar's controls show the bar's tip.
    QWidget* scroll = ScrollWnd()->GetWidget();
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), scroll->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(scroll, &event);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(txtMeasureBarTip.Get()) + QString::fromUtf8(kMeasureKeys));
}

TEST_F(MainFrameTest, RightArrowAppendsAMeasureOnlyAfterANonEmptyOne)
{
    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(Doc()->CountMeasures(), 1);
    EXPECT_EQ(Bar()->value(), 1);

    LoadSongText("measure 3/4 key=-2\nnote 60 start=0 dur=72 y=130\n");
    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddLine);
    ASSERT_EQ(Doc()->CountMeasures(), 2);
    EXPECT_EQ(CurrentNumber(), 2);
    EXPECT_EQ(Doc()->CurrentMeasure()->nBeats, 3);
    EXPECT_EQ(Doc()->CurrentMeasure()->nKeyType, -1);
    EXPECT_EQ(Bar()->maximum(), 2);
    EXPECT_EQ(Bar()->value(), 2);

    // Measure 2 is empty: no third one.
    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(Doc()->CountMeasures(), 2);

    // A note carried over from measure 1 into measure 2 lets it be followed.
    LoadSongText("measure 4/4\nnote 60 start=216 dur=144 y=130\nmeasure 4/4\n");
    ScrollWnd()->SetScrollRange(1, 2, FALSE);
    ScrollWnd()->SetScrollPos(2);
    Doc()->SetCurrentMeasure(Doc()->FindMeasure(2));
    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(Doc()->CountMeasures(), 3);
}

TEST_F(MainFrameTest, ScrollingTheScoreMovesByOneOrEightWithinTheSong)
{
    const struct { int at; QStyle::SubControl part; int expected; } cases[] = {
        {7, QStyle::SC_ScrollBarAddPage, 10},
        {1, QStyle::SC_ScrollBarAddPage, 9},
        {3, QStyle::SC_ScrollBarSubPage, 1},
        {10, QStyle::SC_ScrollBarSubPage, 2},
        {1, QStyle::SC_ScrollBarSubLine, 1},
        {5, QStyle::SC_ScrollBarSubLine, 4},
        {5, QStyle::SC_ScrollBarAddLine, 6},
    };
    for (const auto& c : cases) {
        ShowSong(10, c.at);
        uitest::ClickScrollBar(Bar(), c.part);
        EXPECT_EQ(Bar()->value(), c.expected) << "from " << c.at;
        EXPECT_EQ(CurrentNumber(), c.expected) << "from " << c.at;
    }
}

TEST_F(MainFrameTest, DraggingTheThumbShowsTheNumberAndChangesTheMeasureOnRelease)
{
    ShowSong(10, 1);
    Drag(5);
    EXPECT_EQ(Label(), LabelFor(5));
    EXPECT_EQ(CurrentNumber(), 1);
    Release();
    EXPECT_EQ(CurrentNumber(), 5);
    EXPECT_EQ(Bar()->value(), 5);
    View()->UpdateWindow();
    EXPECT_EQ(Label(), LabelFor(5));
}

TEST_F(MainFrameTest, DuringPlaybackTheBarSeeksAndPlays)
{
    ShowSong(10, 1);
    uitest::QueueMessageBoxAnswer(IDYES);  // notes without fingering do not stop this test
    Command(ID_PLAY);
    if (uitest::PendingAnswers() == 1) uitest::Reset();  // the song was fully fingered
    ASSERT_EQ(Doc()->Transport().IsPlaying(), 1);
    CSongPlayer* player = &Doc()->Transport().Player();
    ASSERT_TRUE(player->IsRunning());

    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(Bar()->value(), 2);
    EXPECT_TRUE(player->IsRunning());

    // Dragging silences the song until the thumb is released; then it plays from there.
    Drag(6);
    EXPECT_FALSE(player->IsRunning());
    EXPECT_EQ(Label(), LabelFor(6));
    Release();
    EXPECT_TRUE(player->IsRunning());
    EXPECT_EQ(Bar()->value(), 6);
    Advance(50);
    EXPECT_EQ(CurrentNumber(), 6);  // the player announced the measure it seeked to

    // A jump also resumes a paused song; page steps stop at the ends.
    Command(ID_PAUSE);
    ASSERT_FALSE(player->IsRunning());
    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddPage);
    EXPECT_EQ(Bar()->value(), 10);
    EXPECT_TRUE(player->IsRunning());
    Command(ID_STOP);
}

// A new song has one measure: Qt's own scroll bar would ignore the arrow, but the user must be
// able to append the second measure and, while playing, to restart the only one.
TEST_F(MainFrameTest, TheArrowsOfAOneMeasureSongStillWork)
{
    LoadSongText(Measures(1));
    ASSERT_EQ(Bar()->minimum(), Bar()->maximum());
    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(Doc()->CountMeasures(), 2);
    EXPECT_EQ(Bar()->value(), 2);

    LoadSongText(Measures(1));
    Command(ID_PLAY);
    CSongPlayer* player = &Doc()->Transport().Player();
    ASSERT_TRUE(player->IsRunning());
    Command(ID_PAUSE);
    uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_TRUE(player->IsRunning());  // the jump to measure 1 plays it again
    Command(ID_STOP);
}

TEST_F(MainFrameTest, AThumbLetGoWhereItWasPickedUpResumesPlayback)
{
    ShowSong(10, 3);
    Command(ID_PLAY);
    CSongPlayer* player = &Doc()->Transport().Player();
    ASSERT_TRUE(player->IsRunning());
    Advance(50);
    const int at = Bar()->value();
    Drag(at + 2);
    EXPECT_FALSE(player->IsRunning());
    uitest::MoveThumb(Bar(), at);  // and back
    Release();
    EXPECT_TRUE(player->IsRunning());
    EXPECT_EQ(Bar()->value(), at);
    Command(ID_STOP);
}

// Stop at one measure, move the score to another, Play: the music starts where the score is.
TEST_F(MainFrameTest, PlayAfterStopStartsAtTheMeasureTheUserMovedTo)
{
    ShowSong(10, 1);
    Command(ID_PLAY);
    Advance(2000 * 3 + 100);  // a whole note lasts 2 s at 120: into measure 4
    ASSERT_EQ(CurrentNumber(), 4);
    Command(ID_STOP);
    for (int i = 0; i < 3; ++i) uitest::ClickScrollBar(Bar(), QStyle::SC_ScrollBarSubLine);
    ASSERT_EQ(CurrentNumber(), 1);
    Command(ID_PLAY);
    Advance(1000);
    EXPECT_EQ(CurrentNumber(), 1);
    EXPECT_EQ(Bar()->value(), 1);
    Advance(1500);
    EXPECT_EQ(CurrentNumber(), 2);

    // Not moved: Play goes on where Stop left it.
    Command(ID_STOP);
    Command(ID_PLAY);
    Advance(2000);
    EXPECT_EQ(CurrentNumber(), 3);
    Command(ID_STOP);
}

}  // namespace
