// The keyboard and the mouse wheel on the running program: keys pressed where the focus is, a real
// wheel over the score, and the focus frame as painted.
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <sstream>

#include "res/Ids.h"
#include "tests/app/AppFixture.h"

namespace {

// n 4/4 measures of one whole note each.
std::string Measures(int n)
{
    std::ostringstream s;
    for (int i = 0; i < n; ++i) s << "measure 4/4\nnote 60 start=0 dur=288 y=130\n";
    return s.str();
}

class KeysTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        QApplication::setActiveWindow(Frame()->GetWidget());
    }
    CWnd* ScrollWnd() const { return Frame()->m_wndMeasureBar.GetDlgItem(IDC_MEASURE_SCROLL); }
    QScrollBar* Bar() const { return static_cast<QScrollBar*>(ScrollWnd()->GetWidget()); }
    QWidget* Score() const { return View()->GetWidget(); }
    void ShowSong(int n, int at)
    {
        LoadSongText(Measures(n));
        ScrollWnd()->SetScrollRange(1, n, FALSE);
        ScrollWnd()->SetScrollPos(at);
        Doc()->SetCurrentMeasure(Doc()->FindMeasure(at));
    }
    // A key pressed and released where the keyboard focus is.
    static void Press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    void Wheel(int nDelta)
    {
        const QPointF at = QRectF(Score()->rect()).center();
        QWheelEvent e(at, Score()->mapToGlobal(at), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Score(), &e);
    }
    void StartPlaying()
    {
        uitest::QueueMessageBoxAnswer(IDYES);  // notes without fingering do not stop these tests
        Press(Qt::Key_Space);
        if (uitest::PendingAnswers() == 1) uitest::Reset();
    }
    int CurrentNumber() const { return Doc()->CurrentMeasure()->nNumber; }
};

// Both where a user leaves the focus: on the score, and on the measure bar after F6.
TEST_F(KeysTest, MeasureKeysMoveLikeTheScrollBarWhereverTheFocusIs)
{
    const struct { int at; Qt::Key key; int expected; int measures; } cases[] = {
        {5, Qt::Key_Right, 6, 10},      {5, Qt::Key_Left, 4, 10},      {1, Qt::Key_Left, 1, 10},
        {1, Qt::Key_PageDown, 9, 10},   {7, Qt::Key_PageDown, 10, 10}, {10, Qt::Key_PageUp, 2, 10},
        {3, Qt::Key_PageUp, 1, 10},     {6, Qt::Key_Home, 1, 10},      {2, Qt::Key_End, 10, 10},
        {10, Qt::Key_Right, 11, 11},  // as the scroll bar's arrow: a measure is appended after the last
    };
    for (QWidget* focus : {Score(), static_cast<QWidget*>(Bar())}) {
        for (const auto& c : cases) {
            ShowSong(10, c.at);
            focus->setFocus();
            Press(c.key);
            EXPECT_EQ(CurrentNumber(), c.expected) << "key " << c.key << " from " << c.at;
            EXPECT_EQ(Bar()->value(), c.expected) << "key " << c.key << " from " << c.at;
            EXPECT_EQ(Doc()->CountMeasures(), c.measures) << "key " << c.key << " from " << c.at;
        }
    }
}

TEST_F(KeysTest, SpacePlaysAndPausesEscapeStopsAndArrowsSeekWhilePlaying)
{
    ShowSong(10, 1);
    Score()->setFocus();
    CSongPlayer* player = &Doc()->Transport().Player();
    StartPlaying();
    ASSERT_TRUE(player->IsRunning());
    EXPECT_EQ(Doc()->Transport().IsPlaying(), 1);

    Press(Qt::Key_Right);
    EXPECT_EQ(Bar()->value(), 2);
    EXPECT_TRUE(player->IsRunning());

    Press(Qt::Key_Space);
    EXPECT_FALSE(player->IsRunning());
    EXPECT_EQ(Doc()->Transport().IsPlaying(), 1);  // paused: the guitar stays
    Press(Qt::Key_Space);
    EXPECT_TRUE(player->IsRunning());

    Press(Qt::Key_Escape);
    EXPECT_FALSE(player->IsRunning());
    EXPECT_EQ(Doc()->Transport().IsPlaying(), 0);
}

TEST_F(KeysTest, TheWheelOverTheScoreStepsThroughTheMeasuresButNeverAppendsOrSeeks)
{
    ShowSong(3, 2);
    Wheel(-120);
    EXPECT_EQ(CurrentNumber(), 3);
    Wheel(-120);  // past the last: nothing, not a new measure
    EXPECT_EQ(CurrentNumber(), 3);
    EXPECT_EQ(Doc()->CountMeasures(), 3);
    Wheel(240);  // two notches at once
    EXPECT_EQ(CurrentNumber(), 1);
    EXPECT_EQ(Bar()->value(), 1);
    Wheel(60);  // half a notch, then the other half
    EXPECT_EQ(CurrentNumber(), 1);
    Wheel(-60);
    Wheel(-60);
    EXPECT_EQ(CurrentNumber(), 1);
    Wheel(-60);
    EXPECT_EQ(CurrentNumber(), 2);

    StartPlaying();
    ASSERT_TRUE(Doc()->Transport().Player().IsRunning());
    const int before = Bar()->value();
    Wheel(-120);
    EXPECT_EQ(Bar()->value(), before);
    Press(Qt::Key_Escape);
}

TEST_F(KeysTest, TheScoreDrawsAFocusFrameOnlyWhileItHasTheFocus)
{
    ShowSong(2, 1);
    const QColor highlight = Score()->palette().color(QPalette::Highlight);
    auto corner = [this] { return Score()->grab().toImage().pixelColor(1, Score()->height() / 2); };
    Score()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Score()->hasFocus());
    EXPECT_EQ(corner(), highlight);
    Press(Qt::Key_F6);  // on to the measure bar
    ASSERT_FALSE(Score()->hasFocus());
    EXPECT_NE(corner(), highlight);
}

}  // namespace
