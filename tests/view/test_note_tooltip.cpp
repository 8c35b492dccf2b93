// Resting the mouse on a note of the score: a tooltip and the status bar tell string, fret, finger
// and why, on a real view in a frame, with the pointer moved where a user moves it.
#include <QElapsedTimer>
#include <QToolTip>

#include "fingering/Reasons.h"
#include "fingering/WhyText.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "res/Resources.h"
#include "ViewFixture.h"

namespace {

// A frame with the measure bar's stand-ins and a real status bar.
class StatusBarFrame : public MeasureBarFrame {
public:
    CWndBase* FindChildControl(UINT nId) override
    {
        return nId == AFX_IDW_STATUS_BAR ? &status : MeasureBarFrame::FindChildControl(nId);
    }
    CStatusBar status;
};

class NoteTooltipTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        pView = CreateFramedView(frame);
        ASSERT_NE(pView, nullptr);
        ASSERT_TRUE(frame.status.Create(&frame));
        const UINT panes[] = {ID_SEPARATOR};
        frame.status.SetIndicators(panes, 1);
        InstallResources();
        const HRSRC res = FindResource(AfxGetResourceHandle(), IDR_SAMPLE_SONG, "SONG");
        ASSERT_TRUE(doc.LoadSongBytes(LockResource(LoadResource(AfxGetResourceHandle(), res)),
                                      SizeofResource(AfxGetResourceHandle(), res)));
    }
    void TearDown() override
    {
        QToolTip::hideText();
        ViewTest::TearDown();
    }
    // Shows measure nNumber as the user sees it, the frame laid out: the hit tests and the points
    // computed here use the layout of the last paint.
    void ShowMeasure(int nNumber)
    {
        QCoreApplication::processEvents();
        doc.SetCurrentMeasure(doc.FindMeasure(nNumber));
        pView->Invalidate();
        pView->UpdateWindow();
        QCoreApplication::processEvents();
    }
    // The pointer moves to a point and stays there for ms milliseconds.
    void RestAt(QPoint at, int ms)
    {
        QWidget* w = pView->GetWidget();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    static std::string Tip() { return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(); }
    std::string StatusText() const { return frame.status.GetPaneText(0).c_str(); }
    // The note of the current measure with the pitch and start, as the song holds it.
    const Note* FindNote(int nPitch, int nStart) const
    {
        for (const Note* n = doc.CurrentMeasure()->pFirstNote; n; n = n->pNext)
            if (n->nPitch == nPitch && n->nStart == nStart) return n;
        return nullptr;
    }

    StatusBarFrame frame;
    CMirvantaView* pView = nullptr;
};

}  // namespace

TEST_F(NoteTooltipTest, RestingOnANoteOfTheSampleTellsWhereAndWhy)
{
    ShowMeasure(3);
    // The D bass the arrangement fixes on the fifth string with the third finger.
    const Note* pBass = FindNote(50, 0);
    ASSERT_NE(pBass, nullptr);
    RestAt(uitest::RowPoint(pBass->nStart + 20, pBass->nStaffY), 700);
    const std::string expected = std::string("5弦5フレット・指3: ") + Fingering::RuleSentenceJa(Fingering::Rule::UserFixed);
    EXPECT_EQ(Tip(), expected);
    EXPECT_EQ(StatusText(), expected);

    // The A of the inner voice, which repeats the one just before: the reason names that note.
    const Note* pRepeat = FindNote(57, 108);
    ASSERT_NE(pRepeat, nullptr);
    RestAt(uitest::RowPoint(pRepeat->nStart + 10, pRepeat->nStaffY), 700);
    EXPECT_EQ(Tip().rfind("3弦2フレット・指1: ", 0), 0u) << Tip();
    EXPECT_NE(Tip().find(Fingering::RuleSentenceJa(Fingering::Rule::IdenticalRecentNote)), std::string::npos) << Tip();
    EXPECT_NE(Tip().find("3小節目"), std::string::npos) << Tip();

    // Asking changed nothing in the song: the fingering still waits for the next compilation.
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
    EXPECT_EQ(pBass->nFret, -1);
}

TEST_F(NoteTooltipTest, NothingShowsTooEarlyOffTheNotesOrDuringPlayback)
{
    ShowMeasure(3);
    const Note* pBass = FindNote(50, 0);
    ASSERT_NE(pBass, nullptr);
    const QPoint onBass = uitest::RowPoint(pBass->nStart + 20, pBass->nStaffY);
    RestAt(onBass, 200);
    EXPECT_EQ(Tip(), "") << "a passing pointer";
    RestAt(onBass + QPoint(0, 1), 700);
    EXPECT_NE(Tip(), "");
    RestAt(uitest::ScorePoint(20, 5), 700);
    EXPECT_EQ(Tip(), "") << "the staff above the highest note";

    pView->OnPlay();
    ASSERT_EQ(doc.Transport().IsPlaying(), 1);
    RestAt(onBass, 700);
    EXPECT_EQ(Tip(), "") << "during playback";
    pView->OnStop();
}

TEST_F(NoteTooltipTest, AnUnplacedNoteSaysWhyNoRulePlacedIt)
{
    LoadSong("measure 4/4\nnote 30 start=0 dur=72 y=300\n");
    ShowMeasure(1);
    RestAt(uitest::RowPoint(20, 300), 700);
    EXPECT_EQ(Tip(), std::string("弦なし: ") + Fingering::UnplacedSentenceJa(Fingering::Unplaced::NoString));
}
