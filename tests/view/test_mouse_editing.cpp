// Editing the score with the mouse on a real view: left clicks that place a note or refuse to,
// Shift-clicks that delete, and right-button drags that group or ungroup two notes.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <tuple>
#include <vector>

#include "ViewFixture.h"
#include "res/Texts.h"

namespace {

using Placed = std::tuple<int, int, int>;  // start, row (nStaffY), duration

constexpr int kWidth = 1000, kHeight = 600;
// One note on row 90 covering ticks 36..72. It is the obstacle most left-click cases are placed
// against.
constexpr char kOneNote[] = "measure 4/4\nnote 67 start=36 dur=36 y=90\n";
// A note of measure 1 that sounds 36 ticks into measure 2.
constexpr char kCarried[] = "measure 4/4\nnote 67 start=252 dur=72 y=90\nmeasure 4/4\n";
// Two adjacent notes, a gap, a note at the bar line and one on the next downbeat.
constexpr char kToLink[] = "measure 4/4\nnote 60 dur=36 y=130\nnote 62 start=36 dur=36 y=120\n"
                           "note 64 start=252 dur=36 y=110\nmeasure 4/4\nnote 65 dur=36 y=100\n";

// Notes in list order. The expected vectors depend on that order: a note placed on row 100 at tick
// 36 is listed before the existing row-90 note at 36.
std::vector<Placed> NotesOf(const Measure* m)
{
    std::vector<Placed> notes;
    for (const Note* n = m->pFirstNote; n; n = n->pNext) notes.emplace_back(n->nStart, n->nStaffY, n->nDuration);
    return notes;
}

// Slur or slide values of the song, measures separated by '|'.
std::string Groups(const CMirvantaDoc& doc, bool bSlide)
{
    // For example, "1 1 0|0" means the first two notes of measure 1 share group 1 and the rest are
    // ungrouped. A note linked from the previous measure shows -1, as in "0 0 1|-1".
    std::string s;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
        // The separator goes before every measure after the first, so an empty measure shows as
        // nothing between two bars.
        if (m != doc.m_pFirstMeasure) s += '|';
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            s += (n == m->pFirstNote ? "" : " ") + std::to_string(bSlide ? n->chSlideGroup : n->chSlurGroup);
    }
    return s;
}

class MouseEditingTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // One view serves every case, and Show reloads the song into it.
        CreateView(kWidth, kHeight);
    }
    // The song shown at one of its measures, painted so the layout is known.
    void Show(const char* song, int nMeasure)
    {
        LoadSong(song);
        doc.SetCurrentMeasure(doc.FindMeasure(nMeasure));
        // Invalidating and then grabbing forces a paint, so the layout the clicks are mapped
        // against exists before any click.
        view.Invalidate();
        Grab();
    }
    // Reads the pixel one to the right of where tick nTick meets row nStaffY. Every colour check
    // in this file uses this offset.
    QRgb PixelAt(int nTick, int nStaffY) { return Grab().pixel(uitest::RowPoint(nTick, nStaffY) + QPoint(1, 0)); }
};

}  // namespace

TEST_F(MouseEditingTest, ALeftClickPlacesANoteOnlyWhereItMeetsNoOther)
{
    const std::vector<Placed> kUnchanged = {{36, 90, 36}};
    // A click is refused when the new note would overlap another on its row. That includes a note
    // carried in from the measure before: it starts at 252 and lasts 72, so it ends at 324, which
    // is 36 ticks into measure 2. A new note may start exactly where another ends.
    const struct {
        const char* name;
        const char* song;
        int measure, length, triplet;
        int dx, dy;  // from tick 0 at the grid's top
        std::vector<Placed> notes;
    } cases[] = {
        {"on the start of a note of the row", kOneNote, 1, 72, 0, 36, 95, kUnchanged},
        {"snapped onto that start", kOneNote, 1, 72, 0, 40, 95, kUnchanged},
        {"9 ticks before it, running into it", kOneNote, 1, 72, 0, 27, 95, kUnchanged},
        {"inside it", kOneNote, 1, 72, 0, 50, 95, kUnchanged},
        {"where it ends", kOneNote, 1, 72, 0, 72, 95, {{36, 90, 36}, {72, 90, 72}}},
        {"snapped to where it ends", kOneNote, 1, 72, 0, 80, 99, {{36, 90, 36}, {72, 90, 72}}},
        {"on another row at its start", kOneNote, 1, 72, 0, 36, 105, {{36, 100, 72}, {36, 90, 36}}},
        {"on the right edge: a note on the bar line", kOneNote, 1, 72, 0, 288, 95, {{36, 90, 36}, {288, 90, 72}}},
        {"past the right edge", kOneNote, 1, 72, 0, 289, 95, kUnchanged},
        {"left of the grid", kOneNote, 1, 72, 0, -1, 95, kUnchanged},
        {"above the grid", kOneNote, 1, 72, 0, 100, -1, kUnchanged},
        {"on the bottom edge: the lowest row", kOneNote, 1, 72, 0, 100, 308, {{36, 90, 36}, {99, 300, 72}}},
        {"below the grid", kOneNote, 1, 72, 0, 100, 309, kUnchanged},
        {"with the length cleared", kOneNote, 1, 0, 0, 144, 95, kUnchanged},
        {"snapped to the triplet length", kOneNote, 1, 24, 1, 130, 95, {{36, 90, 36}, {120, 90, 24}}},
        {"on the downbeat under a carried note", kCarried, 2, 72, 0, 0, 95, {}},
        {"inside a carried note", kCarried, 2, 72, 0, 27, 95, {}},
        {"where a carried note ends", kCarried, 2, 72, 0, 36, 95, {{36, 90, 72}}},
        {"beside a carried note", kCarried, 2, 72, 0, 0, 105, {{0, 100, 72}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.song, c.measure);
        // The sum and the length are set together. A length of 0 means none is chosen, and a click
        // then places nothing.
        doc.LengthSum() = doc.NoteLength() = c.length;
        doc.IsTriplet() = c.triplet;
        // Knowing the count before the click makes the modified check demand the flag exactly when
        // a note was added, so a refused click must leave the song unmodified.
        const std::size_t nBefore = NotesOf(doc.CurrentMeasure()).size();
        uitest::Click(view, uitest::ScorePoint(c.dx, c.dy));
        EXPECT_EQ(NotesOf(doc.CurrentMeasure()), c.notes);
        EXPECT_EQ(doc.IsModified() != FALSE, c.notes.size() > nBefore);
    }
}

TEST_F(MouseEditingTest, AShiftClickDeletesTheNoteUnderTheCursorAndPlacesNothing)
{
    // The song has two notes on row 90, at 36..72 and 72..108. dx 40 and dx 71 fall in the first
    // note. dy 85 is the row above. A Shift-click deletes even with the length cleared.
    const struct {
        const char* name;
        int length;
        int dx, dy;
        std::vector<Placed> notes;
    } cases[] = {
        {"on a note", 72, 40, 95, {{72, 90, 36}}},
        {"on its last tick", 72, 71, 95, {{72, 90, 36}}},
        {"on empty space", 72, 150, 95, {{36, 90, 36}, {72, 90, 36}}},
        {"on the row above", 72, 40, 85, {{36, 90, 36}, {72, 90, 36}}},
        {"with the length cleared", 0, 40, 95, {{72, 90, 36}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show("measure 4/4\nnote 67 start=36 dur=36 y=90\nnote 67 start=72 dur=36 y=90\n", 1);
        doc.LengthSum() = doc.NoteLength() = c.length;
        uitest::Click(view, uitest::ScorePoint(c.dx, c.dy), Qt::ShiftModifier);
        EXPECT_EQ(NotesOf(doc.CurrentMeasure()), c.notes);
    }
    // A carried note belongs to the measure before: it cannot be deleted from here.
    Show(kCarried, 2);
    // Tick 10 on row 90 lies inside the part carried from measure 1, yet measure 1 keeps its note.
    uitest::Click(view, uitest::RowPoint(10, 90), Qt::ShiftModifier);
    EXPECT_EQ(CountNotes(doc.FindMeasure(1)), 1);
}

TEST_F(MouseEditingTest, APlacedNoteShowsAtOnceInItsAccidentalsColourWithoutARepaint)
{
    // Measure 2's note on row 100 is the one the preview command draws past the grid's end, at
    // tick 288 + 10.
    Show("measure 4/4\nmeasure 4/4\nnote 65 dur=36 y=100\n", 1);
    view.SendMessage(WM_COMMAND, ID_NEXT_MEASURE_PREVIEW, 0);
    ASSERT_EQ(PixelAt(288 + 10, 100), Rgb(kNotePreview));

    doc.SetInputAccidental(Accidental::Sharp);
    // Placing a note draws only that note, so the preview from the earlier command surviving shows
    // the score was not repainted.
    uitest::Click(view, uitest::RowPoint(72, 60));
    EXPECT_EQ(PixelAt(72 + 10, 60), Rgb(kNoteSharp));
    EXPECT_EQ(PixelAt(288 + 10, 100), Rgb(kNotePreview));  // the preview is still there

    // A deletion repaints the score: the preview goes.
    uitest::Click(view, uitest::RowPoint(80, 60), Qt::ShiftModifier);
    // The Shift-click at tick 80 hits the placed note (72..144). Its removal repaints the whole
    // score, which turns the preview's pixel white.
    EXPECT_NE(PixelAt(72 + 10, 60), Rgb(kNoteSharp));
    EXPECT_EQ(PixelAt(288 + 10, 100), qRgb(255, 255, 255));
}

TEST_F(MouseEditingTest, ARightDragGroupsOrUngroupsTwoNotesForwardInTime)
{
    // kFirst and kSecond fall on kToLink's notes on rows 130 and 120. kAtBarLine falls on the note
    // at 252 on row 110, and kNextDownbeat on the next measure's note as drawn in the preview.
    const QPoint kFirst = uitest::RowPoint(10, 130), kSecond = uitest::RowPoint(50, 120);
    const QPoint kAtBarLine = uitest::RowPoint(260, 110), kNextDownbeat = uitest::RowPoint(288 + 20, 100);
    const struct {
        const char* name;
        const char* song;
        QPoint from, to;
        int answer;        // what the link dialog answers: 0 slur, 1 slide, 2 unlink, -1 Cancel
        bool asked;
        const char* slurs;
        const char* slides;
        const ScrambledText* warning;
    } cases[] = {
        {"a slur", kToLink, kFirst, kSecond, 0, true, "1 1 0|0", "0 0 0|0", nullptr},
        {"a slide", kToLink, kFirst, kSecond, 1, true, "0 0 0|0", "1 1 0|0", nullptr},
        {"cancelled", kToLink, kFirst, kSecond, -1, true, "0 0 0|0", "0 0 0|0", nullptr},
        {"backwards", kToLink, kSecond, kFirst, 0, false, "0 0 0|0", "0 0 0|0", nullptr},
        {"from empty space", kToLink, uitest::RowPoint(150, 130), kSecond, 0, false, "0 0 0|0", "0 0 0|0", nullptr},
        {"onto empty space", kToLink, kFirst, uitest::RowPoint(150, 120), 0, false, "0 0 0|0", "0 0 0|0", nullptr},
        {"onto the same note", kToLink, kFirst, uitest::RowPoint(20, 130), 0, false, "0 0 0|0", "0 0 0|0", nullptr},
        {"across the bar line onto the preview", kToLink, kAtBarLine, kNextDownbeat, 0, true, "0 0 1|-1", "0 0 0|0", nullptr},
        {"unlinked across the bar line", "measure 4/4\nnote 64 start=252 dur=36 y=110 slur=1\nmeasure 4/4\n"
                                         "note 65 dur=36 y=100 slur=-1\n",
         uitest::RowPoint(260, 110), kNextDownbeat, 2, true, "0|0", "0|0", nullptr},
        {"not adjacent", kToLink, kFirst, kAtBarLine, 0, true, "0 0 0|0", "0 0 0|0", &txtSlurApart},
        {"already one slide", "measure 4/4\nnote 60 dur=36 y=130 slide=1\nnote 62 start=36 dur=36 y=120 slide=1\n",
         kFirst, kSecond, 1, true, "0 0", "1 1", &txtSlideAlready},
        {"nothing to unlink", kToLink, kFirst, kSecond, 2, true, "0 0 0|0", "0 0 0|0", &txtUnlinkNoGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.song, 1);
        // Clears the boxes and dialogs recorded by earlier cases.
        uitest::Reset();
        // OK for the warning box this case expects.
        if (c.warning) uitest::QueueMessageBoxAnswer(IDOK);
        std::vector<QRgb> shown;  // the two notes' colour while the dialog is open
        if (c.asked) {
            uitest::DialogScript script;
            // Runs while the dialog is open and records both notes' colours, so the highlight
            // during the question can be checked.
            script.Inspect([&](CDialog&) {
                const QImage g = Grab();
                shown = {g.pixel(c.from + QPoint(1, 0)), g.pixel(c.to + QPoint(1, 0))};
            });
            constexpr int kButtons[] = {IDC_LINK_SLUR, IDC_LINK_SLIDE, IDC_LINK_REMOVE};
            // Index 0, 1 or 2 picks the slur, slide or remove button, followed by OK; -1 cancels
            // instead.
            if (c.answer >= 0) script.Click(kButtons[c.answer]).Click(IDOK);
            else script.Click(IDCANCEL);
            uitest::QueueDialogScript(script);
        }
        uitest::RightDrag(view, c.from, c.to);
        // The drag state is cleared on release whatever the outcome, including refused and
        // cancelled drags.
        EXPECT_EQ(view.m_pDragNote, nullptr);
        const auto& dialogs = uitest::ShownDialogs();
        ASSERT_EQ(dialogs.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            // The dialog opens 10 pixels below where the button was let go, moved in as far as
            // it must to be seen whole.
            CPoint expected(c.to.x(), c.to.y() + 10);
            view.ClientToScreen(&expected);
            const CRect& rc = dialogs[0].rcWindow;
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // QRect::right() and bottom() are inclusive, so adding 1 gives the first pixel past
            // the screen. The dialog is moved left or up only by its overflow.
            expected.x = std::min<int>(expected.x, screen.right() + 1 - rc.Width());
            expected.y = std::min<int>(expected.y, screen.bottom() + 1 - rc.Height());
            EXPECT_EQ(dialogs[0].strClass, CString("CNoteLinkDialog"));
            EXPECT_EQ(rc.TopLeft(), expected);
            EXPECT_EQ(shown, (std::vector<QRgb>{Rgb(kNoteSelected), Rgb(kNoteSelected)}));
            // Afterwards both are themselves again.
            EXPECT_NE(Grab().pixel(c.from + QPoint(1, 0)), Rgb(kNoteSelected));
        }
        EXPECT_EQ(Groups(doc, false), c.slurs);
        EXPECT_EQ(Groups(doc, true), c.slides);
        // Every queued answer was used: a case that asks nothing must not consume a script, and a
        // warning must take its OK.
        EXPECT_EQ(uitest::PendingAnswers(), 0u);
        const auto& boxes = uitest::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_EQ(boxes[0].strText, CString(c.warning->Get()));
            EXPECT_EQ(boxes[0].nType & MB_ICONMASK, MB_ICONWARNING);
        }
    }
}

TEST_F(MouseEditingTest, WhileASongPlaysTheMouseChangesNothingButTheRightReleaseEndsADrag)
{
    Show(kToLink, 1);
    const QPoint first = uitest::RowPoint(10, 130), second = uitest::RowPoint(50, 120);
    // A right press on a note starts a drag before playback begins.
    uitest::SendButton(view, QEvent::MouseButtonPress, first, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    ASSERT_NE(view.m_pDragNote, nullptr);
    doc.Transport().SetPlaying(true);
    // Releasing during playback still ends the drag, so no stale drag outlives the song.
    uitest::SendButton(view, QEvent::MouseButtonRelease, second, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(view.m_pDragNote, nullptr);

    // During playback a full drag opens no dialog, a click on empty space places nothing, and a
    // Shift-click deletes nothing.
    uitest::RightDrag(view, first, second);
    EXPECT_TRUE(uitest::ShownDialogs().empty());
    uitest::Click(view, uitest::RowPoint(150, 130));
    uitest::Click(view, first, Qt::ShiftModifier);
    doc.Transport().SetPlaying(false);
    EXPECT_EQ(NotesOf(doc.CurrentMeasure()), (std::vector<Placed>{{0, 130, 36}, {36, 120, 36}, {252, 110, 36}}));
    EXPECT_EQ(Groups(doc, false), "0 0 0|0");
    EXPECT_FALSE(doc.IsModified());
}
