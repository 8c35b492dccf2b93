// The note-input tool bar on the running program, pressed where a user presses: the lengths add up
// within the measure, triplets keep the largest plain value, accidentals repaint only the palette,
// and NEXT shows the next measure's beginning.
#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>
#include <vector>

#include "tests/view/ScoreInput.h"
#include "res/Ids.h"
#include "tests/app/AppFixture.h"

namespace {

class NoteInputTest : public AppTest {
protected:
    void SetUp() override
    {
        // Start launches the whole program. Every test here needs its frame, document and view.
        AppTest::SetUp();
        ASSERT_TRUE(Start());
    }
    // Clicks the middle of a tool-bar button of the note bar or the measure bar.
    void Press(UINT nId)
    {
        // The note bar is searched before the measure-edit bar. A button is found by its action's
        // "mirvantaCommand" property.
        for (CToolBar* bar : {&Frame()->m_wndNoteBar, &Frame()->m_wndMeasureEditBar}) {
            auto* qbar = static_cast<QToolBar*>(bar->GetWidget());
            for (QAction* a : qbar->actions()) {
                if (a->property("mirvantaCommand").toUInt() != nId) continue;
                QWidget* button = qbar->widgetForAction(a);
                const QPoint at = button->rect().center();
                // Press and release are sent straight to the button widget, so it receives a full
                // click as from a user.
                for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent e(type, QPointF(at), QPointF(button->mapToGlobal(at)), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(button, &e);
                }
                return;
            }
        }
        // Reached only when no action on either bar carries nId.
        ADD_FAILURE() << "no button " << nId;
    }
    QImage Grab() { return uitest::GrabView(View()); }
    // The palette's bar row and a staff row, relative to the grid.
    QRgb PaletteAt(int nTick) { return Grab().pixel(uitest::ScorePoint(nTick, -20)); }
    // Reads the pixel one to the right of where tick nTick meets row nStaffY.
    QRgb RowAt(int nTick, int nStaffY) { return Grab().pixel(uitest::RowPoint(nTick, nStaffY) + QPoint(1, 0)); }
};

constexpr QRgb kWhite = qRgb(255, 255, 255);

}  // namespace

TEST_F(NoteInputTest, LengthButtonsAddUpWithinTheMeasureAndTripletsKeepTheLargestPlainValue)
{
    // In ticks, a quarter is 72, a measure of 4/4 is 288 and a thirty-second is 9. A new song
    // starts at a quarter, so another quarter gives 144. 72 + 36 + 18 gives 126. In 3/4 the sum
    // stops at the measure's 216. TRIPLET cuts 108 to its largest plain value, 72, and sets a
    // length of a third, 24; a second TRIPLET restores 72.
    const struct {
        const char* name;
        const char* song;
        std::vector<UINT> buttons;
        int sum, length, triplet;
    } cases[] = {
        {"a quarter onto a new song's quarter", "measure 4/4\n", {ID_LENGTH_4}, 144, 144, 0},
        {"quarter, eighth and sixteenth", "measure 4/4\n", {ID_LENGTH_CLEAR, ID_LENGTH_4, ID_LENGTH_8, ID_LENGTH_16}, 126, 126, 0},
        {"three halves in 3/4", "measure 3/4\n", {ID_LENGTH_CLEAR, ID_LENGTH_2, ID_LENGTH_2, ID_LENGTH_2}, 216, 216, 0},
        {"a dotted quarter as a triplet", "measure 4/4\n", {ID_LENGTH_CLEAR, ID_LENGTH_4, ID_LENGTH_8, ID_TRIPLET}, 72, 24, 1},
        {"and back: the sum was cut", "measure 4/4\n", {ID_LENGTH_CLEAR, ID_LENGTH_4, ID_LENGTH_8, ID_TRIPLET, ID_TRIPLET}, 72, 72, 0},
        {"adding in triplet mode", "measure 4/4\n", {ID_LENGTH_CLEAR, ID_TRIPLET, ID_LENGTH_32, ID_LENGTH_32}, 18, 6, 1},
        {"the shortest triplet", "measure 4/4\n", {ID_LENGTH_CLEAR, ID_LENGTH_32, ID_TRIPLET}, 9, 3, 1},
        {"triplets of a whole measure", "measure 4/4\n", {ID_LENGTH_2, ID_LENGTH_2, ID_TRIPLET}, 288, 96, 1},
        {"triplet mode on nothing", "measure 4/4\n", {ID_LENGTH_CLEAR, ID_TRIPLET}, 0, 0, 1},
        {"clear ends triplet mode", "measure 4/4\n", {ID_TRIPLET, ID_LENGTH_CLEAR}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly loaded song. The first case relies on that resetting the
        // length to a quarter.
        LoadSongText(c.song);
        for (UINT id : c.buttons) Press(id);
        CMirvantaDoc* doc = Doc();
        EXPECT_EQ(doc->LengthSum(), c.sum);
        EXPECT_EQ(doc->NoteLength(), c.length);
        EXPECT_EQ(doc->IsTriplet(), c.triplet);
        // The palette's bar is the length a click gives a note; without one, clicks place nothing.
        if (c.length > 0) {
            // The palette bar runs from tick 0 to the length. It is sampled just inside its end
            // and just past it.
            EXPECT_EQ(PaletteAt(c.length - 2), Rgb(kNoteNatural));
            EXPECT_NE(PaletteAt(c.length + 1), Rgb(kNoteNatural));
        } else {
            EXPECT_NE(PaletteAt(1), Rgb(kNoteNatural));
        }
        // A click at the downbeat on row 150 places a note of the chosen length, or nothing when
        // the length is 0.
        uitest::Click(*View(), uitest::RowPoint(0, 150));
        const Note* placed = doc->CurrentMeasure()->pFirstNote;
        ASSERT_EQ(placed != nullptr, c.length > 0);
        if (placed) {
            EXPECT_EQ(placed->nDuration, c.length);
        }
    }
}

TEST_F(NoteInputTest, AccidentalButtonsRepaintOnlyThePaletteAndChangeNoNoteThere)
{
    const struct {
        UINT button;
        Accidental accidental;
        COLORREF colour;
    } cases[] = {
        {ID_SHARP, Accidental::Sharp, kNoteSharp},
        {ID_FLAT, Accidental::Flat, kNoteFlat},
        {ID_NATURAL, Accidental::Natural, kNoteNaturalSign},
        {ID_NO_ACCIDENTAL, Accidental::None, kNoteNatural},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.accidental));
        // The first note has no accidental of its own. The second measure's note supplies a
        // preview whose survival proves that only the palette was repainted.
        LoadSongText("measure 4/4 key=1\nnote 66 dur=72 y=100\nmeasure 4/4\nnote 65 dur=36 y=100\n");
        // Forces a first paint so the preview draws over a finished score.
        Grab();
        Press(ID_NEXT_MEASURE_PREVIEW);
        ASSERT_EQ(RowAt(288 + 10, 100), Rgb(kNotePreview));
        Press(c.button);
        EXPECT_EQ(Doc()->InputAccidental(), c.accidental);
        EXPECT_EQ(PaletteAt(10), Rgb(c.colour));
        EXPECT_EQ(RowAt(288 + 10, 100), Rgb(kNotePreview));  // the rest was not repainted
        const Note* n = Doc()->m_pFirstMeasure->pFirstNote;
        // The existing note keeps its accidental and pitch, and the song is not marked modified.
        EXPECT_EQ(n->nAccidental, Accidental::None);
        EXPECT_EQ(n->nPitch, 66);
        EXPECT_EQ(RowAt(10, 100), Rgb(kNoteNatural));
        EXPECT_FALSE(Doc()->IsModified());

        // The next note placed carries it.
        uitest::Click(*View(), uitest::RowPoint(144, 100));
        ASSERT_NE(n->pNext, nullptr);
        EXPECT_EQ(n->pNext->nAccidental, c.accidental);
        EXPECT_EQ(RowAt(150, 100), Rgb(c.colour));
    }
}

TEST_F(NoteInputTest, NextShowsTheFirstQuarterOfTheNextMeasureUntilTheNextRepaint)
{
    LoadSongText("measure 4/4\nmeasure 4/4\nnote 65 dur=36 y=100\nnote 64 start=36 dur=72 y=110\n"
                 "note 62 start=72 dur=36 y=120\n");
    Grab();
    Press(ID_NEXT_MEASURE_PREVIEW);
    // Only the next measure's first quarter (ticks 0..72) is previewed. The row-110 note shows at
    // 40 but is cut by 80, and the row-120 note starting at 72 is not shown.
    EXPECT_EQ(RowAt(288 + 10, 100), Rgb(kNotePreview));
    EXPECT_EQ(RowAt(288 + 40, 110), Rgb(kNotePreview));
    EXPECT_EQ(RowAt(288 + 80, 110), kWhite);  // cut at the quarter
    EXPECT_EQ(RowAt(288 + 80, 120), kWhite);  // starts on the second beat: not shown
    // A length button repaints the whole score, and the preview is gone.
    Press(ID_LENGTH_8);
    EXPECT_EQ(RowAt(288 + 10, 100), kWhite);

    // In the last measure there is nothing to show.
    Doc()->SetCurrentMeasure(Doc()->FindMeasure(2));
    const QImage before = Grab();
    Press(ID_NEXT_MEASURE_PREVIEW);
    EXPECT_EQ(Grab(), before);
}

TEST_F(NoteInputTest, TheButtonsAreGreyWhileASongPlays)
{
    LoadSongText("measure 4/4\nnote 64 dur=288 y=110\n");
    // Answers YES in case Play asks about notes without fingering.
    uitest::QueueMessageBoxAnswer(IDYES);  // notes without fingering do not stop this test
    Command(ID_PLAY);
    // If Play asked nothing, the unused answer is cleared so it cannot answer a later box.
    if (uitest::PendingAnswers() == 1) uitest::Reset();
    ASSERT_EQ(Doc()->Transport().IsPlaying(), 1);
    auto enabled = [this](CToolBar& bar, UINT id) {
        // Refreshes the command UI first, so the actions reflect the current transport state.
        Frame()->UpdateCommandUI();
        for (QAction* a : static_cast<QToolBar*>(bar.GetWidget())->actions())
            if (a->property("mirvantaCommand").toUInt() == id) return a->isEnabled();
        // An id with no action counts as enabled, so a missing button fails the "grey while
        // playing" checks.
        return true;
    };
    for (UINT id = ID_TRIPLET; id <= ID_SHARP; ++id) EXPECT_FALSE(enabled(Frame()->m_wndNoteBar, id)) << id;
    EXPECT_FALSE(enabled(Frame()->m_wndMeasureEditBar, ID_NEXT_MEASURE_PREVIEW));
    Command(ID_STOP);
    for (UINT id = ID_TRIPLET; id <= ID_SHARP; ++id) EXPECT_TRUE(enabled(Frame()->m_wndNoteBar, id)) << id;
    EXPECT_TRUE(enabled(Frame()->m_wndMeasureEditBar, ID_NEXT_MEASURE_PREVIEW));
}
