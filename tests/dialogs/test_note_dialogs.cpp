// The note dialogs on real widgets: the warning notice, the note's properties and the link
// between two notes, with what they exchange and what they refuse.
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "dialogs/DialogModal.h"
#include "dialogs/NoteLinkDialog.h"
#include "dialogs/NotePropertiesDialog.h"
#include "dialogs/NoteWarningDialog.h"
#include "res/Ids.h"
#include "res/Resources.h"
#include "song/Song.h"
#include "tests/platform/ui/DialogProbe.h"
#include "tests/support/UiScripts.h"

namespace {

// The one radio button checked in the group of the given buttons; -1 for none.
int CheckedIndex(CDialog& dlg, std::initializer_list<int> group)
{
    // Returns the button's position in the list, not its id. A second checked button fails the
    // test, and the later position is returned.
    int index = -1, i = 0;
    for (int id : group) {
        if (Checked(dlg, id)) {
            EXPECT_EQ(index, -1) << "two buttons checked";
            index = i;
        }
        ++i;
    }
    return index;
}

// The order of each list is the dialog's choice numbering. IDC_FINGER_2 is position 3, matching
// m_nFingerChoice 3 after it is clicked below, and IDC_HARMONIC_FRET12 is position 6.
const std::initializer_list<int> kFingers = {IDC_FINGER_NONE, IDC_FINGER_OPEN, IDC_FINGER_1, IDC_FINGER_2, IDC_FINGER_3, IDC_FINGER_4};
const std::initializer_list<int> kStrings = {IDC_STRING_NONE, IDC_STRING_1, IDC_STRING_2, IDC_STRING_3,
                                             IDC_STRING_4,    IDC_STRING_5, IDC_STRING_6};
const std::initializer_list<int> kHarmonics = {IDC_HARMONIC_NONE,  IDC_HARMONIC_FRET3, IDC_HARMONIC_FRET4, IDC_HARMONIC_FRET5,
                                               IDC_HARMONIC_FRET7, IDC_HARMONIC_FRET9, IDC_HARMONIC_FRET12};

// A top-level window standing in for the view, at a known place on the screen.
class FakeView : public CWnd {
public:
    // The view is created at 300 by 200, moved to 100, 80 and shown, so ClientToScreen gives a
    // fixed screen point to compare the dialog's place with.
    FakeView()
    {
        Create(nullptr, "view", 0, CRect(0, 0, 300, 200), nullptr, 1);
        GetWidget()->move(100, 80);
        GetWidget()->show();
    }
};

class NoteDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallResources();
        uitest::Reset();
    }
    void TearDown() override { EXPECT_EQ(uitest::PendingAnswers(), 0u); }
};

TEST_F(NoteDialogTest, TheWarningBeepsThenShowsItsTextAndPictureAtThePointOfTheView)
{
    FakeView view;
    // The expected place is the view's client point 30, 40 in screen coordinates, the same point
    // passed to ShowNoteWarning.
    CPoint expected(30, 40);
    view.ClientToScreen(&expected);
    // Two notices in a row show that the beep count grows by one per notice.
    for (const char* text : {"この音は開放弦では弾けません。", "同じ注意をもう一度。"}) {
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Inspect([](CDialog& d) {
                                          const QLabel* picture = qobject_cast<QLabel*>(d.GetDlgItem(IDC_WARNING_PICTURE)->GetWidget());
                                          ASSERT_TRUE(picture);
                                          EXPECT_EQ(picture->pixmap().size(), QSize(32, 32));
                                          // Beside the text, not over it.
                                          EXPECT_LT(picture->geometry().right(), d.GetDlgItem(IDC_WARNING_TEXT)->GetWidget()->geometry().left());
                                      })
                                      .Click(IDOK));
        // Each notice is expected to return 0 once OK is clicked.
        EXPECT_EQ(ShowNoteWarning(&view, text, 30, 40), 0);
    }
    const auto& shown = uitest::ShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(shown[i].strClass, CString("CNoteWarningDialog"));
        EXPECT_EQ(shown[i].nBeepsBefore, i + 1);  // one beep each, before the notice shows
        EXPECT_EQ(shown[i].rcWindow.left, expected.x);
        EXPECT_EQ(shown[i].rcWindow.top, expected.y);
        EXPECT_FALSE(shown[i].strCaption.IsEmpty());
        EXPECT_EQ(shown[i].texts.at(IDOK), CString("OK"));
    }
    EXPECT_EQ(shown[0].texts.at(IDC_WARNING_TEXT), CString("この音は開放弦では弾けません。"));
    // The total matches the two notices.
    EXPECT_EQ(uitest::BeepCount(), 2);
}

TEST_F(NoteDialogTest, ALongWarningIsCutAtTheLabelAndTheNoticeKeepsItsSize)
{
    std::vector<std::pair<QSize, QRect>> sizes;  // the dialog's, the label's
    // The second text is 400 letters with no break, then 50 newlines and a tail, far more than the
    // label can show. The dialog and label must keep the short text's geometry.
    for (const std::string& text : {std::string("短い注意。"), std::string(400, 'W') + std::string(50, '\n') + "end"}) {
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Inspect([&sizes](CDialog& d) {
                                          sizes.emplace_back(d.GetWidget()->size(), d.GetDlgItem(IDC_WARNING_TEXT)->GetWidget()->geometry());
                                      })
                                      .Key(Qt::Key_Escape));
        // No parent view is given, and Escape closes each notice.
        ShowNoteWarning(nullptr, text.c_str(), 10, 10);
    }
    ASSERT_EQ(sizes.size(), 2u);
    // Both texts must give the same dialog size and the same label rectangle.
    EXPECT_EQ(sizes[0], sizes[1]);
}

TEST_F(NoteDialogTest, TheNotesFixedValuesBecomeTheDialogsChoices)
{
    // Each row gives a Note's fields and the choices SetFromNote must produce; -1 means not fixed
    // and gives choice 0. A fixed finger maps to its list position, so 0 (open) gives 1 and 4
    // gives 5. The 212 row expects finger choice 2 and harmonic choice 6 instead of finger 3's
    // choice 4. Node fret 9 gives harmonic choice 5, and the out-of-range row gives all zeros.
    const struct {
        const char* why;
        int nUserFinger, nUserString, nPosition, nHarmonic, nHalfSpeed, chStaccato;
        int finger, string, position, harmonic, halfSpeed, staccato;
    } cases[] = {
        {"nothing fixed", -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0},
        {"open string, string 6, position 19", 0, 6, 19, -1, -1, -1, 1, 6, 19, 0, 0, 0},
        {"finger 4 and both marks", 4, -1, 1, -1, 1, 1, 5, 0, 1, 0, 1, 1},
        {"a harmonic's finger wins over the fixed one", 3, -1, -1, 212, -1, -1, 2, 0, 0, 6, 0, 0},
        {"harmonic at node fret 9 with no finger", -1, 2, -1, 9, -1, -1, 0, 2, 0, 5, 0, 0},
        {"an unknown node fret is no harmonic choice", -1, -1, -1, 108, -1, -1, 1, 0, 0, 0, 0, 0},
        {"out-of-range values", 7, 9, 25, -1, 2, 3, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Note note;
        note.nUserFinger = c.nUserFinger;
        note.nUserString = c.nUserString;
        note.nPosition = c.nPosition;
        note.nHarmonic = c.nHarmonic;
        note.nHalfSpeed = c.nHalfSpeed;
        note.chStaccato = static_cast<std::int8_t>(c.chStaccato);
        CNotePropertiesDialog dlg;
        // SetFromNote fills the members without opening the dialog.
        dlg.SetFromNote(note);
        EXPECT_EQ(dlg.m_nFingerChoice, c.finger);
        EXPECT_EQ(dlg.m_nStringChoice, c.string);
        EXPECT_EQ(dlg.m_nPosition, c.position);
        EXPECT_EQ(dlg.m_nHarmonicChoice, c.harmonic);
        EXPECT_EQ(dlg.m_bHalfSpeed, c.halfSpeed);
        EXPECT_EQ(dlg.m_bStaccato, c.staccato);
    }
}

TEST_F(NoteDialogTest, ThePropertiesOpenShowingTheChoicesBelowThePointAndReturnWhatTheUserSet)
{
    CNotePropertiesDialog dlg;
    dlg.SetFromNote(Note());
    // The dialog's top-left is expected exactly at this screen point.
    dlg.m_ptScreen = CPoint(60, 50);
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      EXPECT_EQ(CheckedIndex(d, kFingers), 0);
                                      EXPECT_EQ(CheckedIndex(d, kStrings), 0);
                                      EXPECT_EQ(CheckedIndex(d, kHarmonics), 0);
                                      EXPECT_EQ(TextOf(d, IDC_POSITION), CString("0"));
                                      EXPECT_FALSE(Checked(d, IDC_STACCATO));
                                      EXPECT_FALSE(Checked(d, IDC_HALF_SPEED));
                                      // Focus starts in the position field.
                                      EXPECT_EQ(FocusedId(d), IDC_POSITION);
                                  })
                                  .Click(IDC_FINGER_2)
                                  .Click(IDC_STRING_3)
                                  .Click(IDC_HARMONIC_FRET12)
                                  .Click(IDC_STACCATO)
                                  .Type(IDC_POSITION, "7")
                                  .Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // These are positions in kFingers, kStrings and kHarmonics: FINGER_2 is 3, STRING_3 is 3 and
    // FRET12 is 6. Ticking staccato gives 1, and half speed, left untouched, stays 0.
    EXPECT_EQ(dlg.m_nFingerChoice, 3);
    EXPECT_EQ(dlg.m_nStringChoice, 3);
    EXPECT_EQ(dlg.m_nHarmonicChoice, 6);
    EXPECT_EQ(dlg.m_nPosition, 7);
    EXPECT_EQ(dlg.m_bStaccato, 1);
    EXPECT_EQ(dlg.m_bHalfSpeed, 0);
    ASSERT_EQ(uitest::ShownDialogs().size(), 1u);
    EXPECT_EQ(uitest::ShownDialogs()[0].rcWindow.TopLeft(), CPoint(60, 50));
}

TEST_F(NoteDialogTest, ButtonsForTheSameNumberShareTheirLabel)
{
    CNotePropertiesDialog dlg;
    uitest::QueueDialogScript(uitest::DialogScript().Key(Qt::Key_Escape));
    dlg.DoModal();
    // These are the texts recorded for each control id when the dialog was shown; at() throws for
    // an id that was not recorded.
    const auto& texts = uitest::ShownDialogs().at(0).texts;
    // Each inner list holds the buttons for one number, and they must share a label. After sorting
    // the first labels, adjacent_find finds any two numbers that share one.
    const std::vector<std::vector<int>> same = {
        {IDC_FINGER_NONE, IDC_STRING_NONE, IDC_HARMONIC_NONE}, {IDC_FINGER_1, IDC_STRING_1},
        {IDC_FINGER_2, IDC_STRING_2}, {IDC_FINGER_3, IDC_STRING_3, IDC_HARMONIC_FRET3},
        {IDC_FINGER_4, IDC_STRING_4, IDC_HARMONIC_FRET4}, {IDC_STRING_5, IDC_HARMONIC_FRET5},
        {IDC_FINGER_OPEN}, {IDC_STRING_6}, {IDC_HARMONIC_FRET7}, {IDC_HARMONIC_FRET9}, {IDC_HARMONIC_FRET12}};
    std::vector<CString> labels;
    for (const std::vector<int>& ids : same) {
        for (int id : ids) EXPECT_EQ(texts.at(id), texts.at(ids[0])) << id;
        labels.push_back(texts.at(ids[0]));
    }
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end()) << "two numbers share a label";
    // Group titles, labels and the command buttons must all have text.
    for (int id : std::initializer_list<int>{IDC_FINGER_GROUP, IDC_STRING_GROUP, IDC_HARMONIC_GROUP, IDC_POSITION_LABEL, IDC_STACCATO, IDC_HALF_SPEED, IDOK, IDCANCEL})
        EXPECT_NE(texts.at(id).GetLength(), 0) << id;
}

TEST_F(NoteDialogTest, AHandPositionOutside0To19IsRefusedAndTheDialogStaysOpen)
{
    // 20 and -1 fall just outside 0..19, and x is not a number.
    for (const char* typed : {"20", "-1", "x"}) {
        SCOPED_TRACE(typed);
        uitest::Reset();
        CNotePropertiesDialog dlg;
        dlg.SetFromNote(Note());
        // One box per refused entry, answered with OK.
        uitest::QueueMessageBoxAnswer(IDOK);
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Type(IDC_POSITION, typed)
                                      .Key(Qt::Key_Return)
                                      .Inspect([](CDialog& d) {
                                          EXPECT_TRUE(d.ContinueModal());
                                          EXPECT_EQ(FocusedId(d), IDC_POSITION);
                                      })
                                      .Type(IDC_POSITION, "19")
                                      .Key(Qt::Key_Return));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // 19, the top of the range, is accepted.
        EXPECT_EQ(dlg.m_nPosition, 19);
        // The count stays at 1 because Reset runs at the start of each entry.
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    }
}

TEST_F(NoteDialogTest, ThePositionsUpDownRunsRound0To19)
{
    CNotePropertiesDialog dlg;
    dlg.SetFromNote(Note());
    // Starting from 0, down wraps to 19, then up twice goes from 19 to 0 and from 0 to 1.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .ClickUpDown(IDC_POSITION_SPIN, false)
                                  .Inspect([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_POSITION), CString("19")); })
                                  .ClickUpDown(IDC_POSITION_SPIN, true)
                                  .ClickUpDown(IDC_POSITION_SPIN, true)
                                  .Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nPosition, 1);
}

TEST_F(NoteDialogTest, CancelLeavesEveryValueAsTheCallerSetIt)
{
    CNotePropertiesDialog props;
    Note note;
    note.nUserFinger = 2;
    note.nHarmonic = -1;
    note.nPosition = 4;
    // nUserFinger 2 sets finger choice 3, and the position is set to 4.
    props.SetFromNote(note);
    // The script changes the finger, the position and half speed, then cancels.
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_FINGER_NONE).Type(IDC_POSITION, "9").Click(IDC_HALF_SPEED).Click(IDCANCEL));
    EXPECT_EQ(props.DoModal(), IDCANCEL);
    // Every value is still what SetFromNote set.
    EXPECT_EQ(props.m_nFingerChoice, 3);
    EXPECT_EQ(props.m_nPosition, 4);
    EXPECT_EQ(props.m_bHalfSpeed, 0);

    CNoteLinkDialog link;
    link.m_nLinkChoice = 2;
    // Clicking slur and then pressing Escape still returns IDCANCEL and keeps choice 2.
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_LINK_SLUR).Key(Qt::Key_Escape));
    EXPECT_EQ(link.DoModal(), IDCANCEL);
    EXPECT_EQ(link.m_nLinkChoice, 2);
}

TEST_F(NoteDialogTest, TheLinkDialogOpensWithNothingCheckedAndReturnsTheChoice)
{
    // Each case adds its actions after the common Inspect step. OK with nothing checked gives -1,
    // Slide gives 1, and Slur followed by the Up key and Return ends on choice 2.
    const struct {
        std::function<void(uitest::DialogScript&)> act;
        int choice;
    } cases[] = {
        {[](uitest::DialogScript& s) { s.Click(IDOK); }, -1},
        {[](uitest::DialogScript& s) { s.Click(IDC_LINK_SLIDE).Click(IDOK); }, 1},
        {[](uitest::DialogScript& s) { s.Click(IDC_LINK_SLUR).Key(Qt::Key_Up).Key(Qt::Key_Return); }, 2},
    };
    for (const auto& c : cases) {
        CNoteLinkDialog dlg;
        dlg.m_ptScreen = CPoint(20, 20);
        uitest::DialogScript script;
        // This check runs first in every case, so each dialog must open with none of the three
        // buttons checked.
        script.Inspect([](CDialog& d) { EXPECT_EQ(CheckedIndex(d, {IDC_LINK_SLUR, IDC_LINK_SLIDE, IDC_LINK_REMOVE}), -1); });
        c.act(script);
        // The script is moved into the queue, and DoModal then plays it.
        uitest::QueueDialogScript(std::move(script));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nLinkChoice, c.choice);
    }
}

TEST_F(NoteDialogTest, ADialogWhoseTemplateCannotBeWrittenIsCancelledUnseen)
{
    // 70000 does not fit a standard template's 16-bit identifier, so writing this table fails.
    const ControlRow tooWide[] = {{70000, ControlKind::OkButton, 1, 1, 40, 14}};
    CNoteLinkDialog dlg;
    dlg.m_nLinkChoice = 1;
    // DoModalFromTable is expected to return IDCANCEL without showing anything and without
    // touching the choice.
    EXPECT_EQ(DoModalFromTable(dlg, {"CNoteLinkDialog", false, 50, 20, tooWide}), IDCANCEL);
    EXPECT_EQ(dlg.m_nLinkChoice, 1);
    EXPECT_TRUE(uitest::ShownDialogs().empty());
}

}  // namespace
