// Delete, insert, copy and move measures from the view: the measure-range dialog answered where a
// user types and clicks, the song's list afterwards, the refusals that reopen the dialog, and one
// undo step for each change.
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "res/Texts.h"
#include "tests/platform/ui/DialogProbe.h"

namespace {

// Measure k (1-based) holds one note of pitch 50 + k, and a signature of its own for the first three.
std::string NumberedSong(int nMeasures)
{
    // The three signatures give the first measures distinct settings, so an inserted measure's
    // signature shows which neighbour it copied. From measure 4 on every measure is plain 4/4.
    const char* kSignatures[] = {"3/4 key=2", "6/8 key=-3", "2/4"};
    std::string text;
    for (int k = 1; k <= nMeasures; ++k) {
        text += "measure " + std::string(k <= 3 ? kSignatures[k - 1] : "4/4") + "\n";
        // Pitch 50 + k lets Order() read each measure's original number back as pitch - 50. For
        // example, measure 3 holds pitch 53 and reads back as 3.
        text += "note " + std::to_string(50 + k) + " start=0 dur=36 y=200\n";
    }
    return text;
}

// The dialog's three edits as typed text. A null field is left as the dialog set it: delete cases
// pass no target, and insert cases pass only a target.
struct Answer {
    const char* from;
    const char* to;
    const char* target;
};

}  // namespace

class MeasureCommandsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The view lives in a MeasureBarFrame, so commands reach it through the frame's routing,
        // and the measure bar's scroll position and range can be read afterwards.
        pView = CreateFramedView(frame);
        ASSERT_TRUE(pView);
    }
    void Load(int nMeasures)
    {
        LoadSong(NumberedSong(nMeasures));
        // Clearing the modified flag, the undo history and the stale-fingering flag gives every
        // case the same baseline, so the checks afterwards see only what the command did.
        doc.SetModifiedFlag(FALSE);
        doc.ResetHistory();
        doc.Transport().SetFingeringStale(false);
        // Starting at the last measure makes both outcomes visible: a completed command moves to
        // the first measure, while a refused one leaves measure nMeasures current.
        doc.SetCurrentMeasure(doc.FindMeasure(nMeasures));
    }
    // The measures in list order by their original number (0: an empty measure).
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
            // This also checks that the list is renumbered 1, 2, 3, … after every change.
            EXPECT_EQ(m->nNumber, static_cast<int>(order.size()) + 1);
            // An empty measure reads as 0, so "delete every measure" expects {0} and an insert
            // shows 0 where the new measure went.
            order.push_back(m->pFirstNote ? m->pFirstNote->nPitch - 50 : 0);
        }
        return order;
    }
    // Types the answer into the enabled edits and presses OK.
    static uitest::DialogScript Typed(const Answer& a)
    {
        uitest::DialogScript script;
        // From and to are typed together, keyed on from alone.
        if (a.from) script.Type(IDC_MR_FROM, a.from).Type(IDC_MR_TO, a.to);
        if (a.target) script.Type(IDC_MR_TARGET, a.target);
        return std::move(script.Click(IDOK));
    }
    // As the menu and the tool bar send it: to the frame, which routes it to the view.
    void Run(UINT nCommand) { frame.SendMessage(WM_COMMAND, nCommand, 0); }

    MeasureBarFrame frame;
    CMirvantaView* pView = nullptr;
};

TEST_F(MeasureCommandsTest, EachCommandReordersTheListAsOneUndoableChange)
{
    // The target means "before this measure". Moving 2..3 to 5 of six gives 1 4 2 3 5 6. Copying
    // 1..1 to 3 puts the copy before old measure 3, giving 1 2 1 3. Inserting at 3 gives 1 2 0 3.
    const struct {
        const char* what;
        UINT command;
        int nMeasures;
        Answer answer;
        std::vector<int> expected;
    } cases[] = {
        {"move a range forward", ID_MOVE_MEASURES, 6, {"2", "3", "5"}, {1, 4, 2, 3, 5, 6}},
        {"move a range to the front", ID_MOVE_MEASURES, 6, {"2", "4", "1"}, {2, 3, 4, 1, 5, 6}},
        {"move the last measure back", ID_MOVE_MEASURES, 3, {"3", "3", "2"}, {1, 3, 2}},
        {"copy before the first", ID_COPY_MEASURES, 2, {"1", "2", "1"}, {1, 2, 1, 2}},
        {"copy one measure later", ID_COPY_MEASURES, 3, {"1", "1", "3"}, {1, 2, 1, 3}},
        {"delete inside", ID_DELETE_MEASURES, 4, {"2", "3", nullptr}, {1, 4}},
        {"delete every measure", ID_DELETE_MEASURES, 3, {"1", "3", nullptr}, {0}},
        {"insert before the first", ID_INSERT_MEASURE, 3, {nullptr, nullptr, "1"}, {0, 1, 2, 3}},
        {"insert before the last", ID_INSERT_MEASURE, 3, {nullptr, nullptr, "3"}, {1, 2, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.nMeasures);
        // The original order is kept so the undo step can be compared against it exactly.
        const std::vector<int> before = Order();
        // The script is queued before Run because the dialog opens inside the command and takes
        // its answers from the queue.
        uitest::QueueDialogScript(Typed(c.answer));
        Run(c.command);
        EXPECT_EQ(Order(), c.expected);
        // The score shows the first measure and the measure bar follows the new length.
        EXPECT_EQ(doc.CurrentMeasure(), doc.m_pFirstMeasure);
        // "Delete every measure" expects the range (1, 1), because one empty measure remains.
        EXPECT_EQ(frame.scroll.pos, 1);
        EXPECT_EQ(frame.scroll.range, std::make_pair(1, static_cast<int>(c.expected.size())));
        EXPECT_TRUE(doc.IsModified());
        // Load cleared the stale-fingering flag, so a 1 here comes from the command itself.
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);

        // A single Undo restores the order and the unmodified flag, and leaves nothing more to
        // undo: the whole change was one step.
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Order(), before);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.CanUndo());
    }
}

TEST_F(MeasureCommandsTest, DeletingTheWholeSongLeavesOneEmpty44Measure)
{
    // The first deleted measure was 3/4 with key=2, yet the remaining measure is 4/4 with no key:
    // it does not inherit from the deleted ones.
    Load(3);
    uitest::QueueDialogScript(Typed({"1", "3", nullptr}));
    Run(ID_DELETE_MEASURES);
    ASSERT_EQ(doc.CountMeasures(), 1);
    const Measure* m = doc.m_pFirstMeasure;
    EXPECT_EQ(m->nNumber, 1);
    EXPECT_EQ(m->nBeats, 4);
    EXPECT_EQ(m->nBeatUnit, 4);
    EXPECT_EQ(m->nKeyCount, 0);
    EXPECT_EQ(m->pFirstNote, nullptr);
}

TEST_F(MeasureCommandsTest, AnInsertedMeasureTakesTheSignaturesOfTheOneBeforeItOrOfTheOldFirst)
{
    const struct {
        const char* target;
        int nBeats, nBeatUnit, nKeyType, nKeyCount;
    } cases[] = {{"1", 3, 4, 1, 2}, {"3", 6, 8, -1, 3}, {"2", 3, 4, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Load(3);
        uitest::QueueDialogScript(Typed({nullptr, nullptr, c.target}));
        Run(ID_INSERT_MEASURE);
        // The new measure gets the target's number, since it is inserted before the measure that
        // had it.
        const Measure* m = doc.FindMeasure(std::stoi(c.target));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->pFirstNote, nullptr);
        EXPECT_EQ(m->nBeats, c.nBeats);
        EXPECT_EQ(m->nBeatUnit, c.nBeatUnit);
        EXPECT_EQ(m->nKeyType, c.nKeyType);
        EXPECT_EQ(m->nKeyCount, c.nKeyCount);
    }
}

TEST_F(MeasureCommandsTest, AnAnswerThatDoesNotFitTheSongIsWarnedAboutAndTheDialogReopensWithIt)
{
    // Four measures are loaded. Copying or inserting at target 5 is refused, so nothing can be
    // placed after the last measure. A move target of 2 or 3 for the range 2..4 falls inside the
    // range.
    const struct {
        const char* what;
        UINT command;
        Answer answer;
        const char* warning;
    } cases[] = {
        {"range starts past the end", ID_DELETE_MEASURES, {"5", "5", nullptr}, txtMeasureFromBeyond},
        {"range ends past the end", ID_COPY_MEASURES, {"1", "5", "1"}, txtMeasureToBeyond},
        {"range reversed", ID_MOVE_MEASURES, {"3", "2", "1"}, txtMeasureReversed},
        {"target past the end", ID_INSERT_MEASURE, {nullptr, nullptr, "5"}, txtMeasureTargetBeyond},
        {"no insert after the last measure", ID_COPY_MEASURES, {"1", "1", "5"}, txtMeasureTargetBeyond},
        {"move target inside the range", ID_MOVE_MEASURES, {"2", "4", "3"}, txtMeasureTargetInside},
        {"move target on the range's start", ID_MOVE_MEASURES, {"2", "4", "2"}, txtMeasureTargetInside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(4);
        // Clears the dialogs and boxes recorded by earlier cases, so the counts below cover this
        // run only.
        uitest::Reset();
        // The queue is answered in order: the first dialog gets the bad answer, the warning box
        // gets OK, and the reopened dialog is inspected and then cancelled.
        uitest::QueueDialogScript(Typed(c.answer));
        uitest::QueueMessageBoxAnswer(IDOK);
        // A copy that the inspection lambda captures by value, so the queued script holds its own
        // answer.
        const Answer a = c.answer;
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Inspect([a](CDialog& d) {
                                          if (a.from) {
                                              EXPECT_EQ(TextOf(d, IDC_MR_FROM), CString(a.from));
                                              EXPECT_EQ(TextOf(d, IDC_MR_TO), CString(a.to));
                                          }
                                          if (a.target) {
                                              EXPECT_EQ(TextOf(d, IDC_MR_TARGET), CString(a.target));
                                          }
                                      })
                                      .Click(IDCANCEL));
        Run(c.command);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        const MessageBoxRequest& box = uitest::ShownMessageBoxes()[0];
        EXPECT_EQ(box.nType & MB_ICONMASK, MB_ICONWARNING);
        CString expected;
        // Each warning is a format string filled in with the song's length, 4 here.
        expected.Format(c.warning, 4);
        EXPECT_EQ(box.strText, expected);
        // Two dialogs: the first answer, and the reopened one carrying the same text.
        EXPECT_EQ(uitest::ShownDialogs().size(), 2u);
        // Cancel leaves the song as it was.
        EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 0);
        EXPECT_FALSE(doc.CanUndo());
        // The current measure stays where Load put it, unlike after a completed command.
        EXPECT_EQ(doc.CurrentMeasure(), doc.FindMeasure(4));
    }
}

TEST_F(MeasureCommandsTest, TheDialogOpensAtOneWithTheSongsLengthAsItsBoundAndTheCommandsAreGreyWhilePlaying)
{
    Load(5);
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      for (UINT id : {IDC_MR_FROM, IDC_MR_TO, IDC_MR_TARGET})
                                          EXPECT_EQ(TextOf(d, static_cast<int>(id)), CString("1"));
                                      // UDM_GETRANGE puts the maximum in the low word and the
                                      // minimum in the high word, so MAKELONG(5, 1) means the "to"
                                      // spin runs from 1 to the song's 5 measures.
                                      EXPECT_EQ(d.GetDlgItem(IDC_MR_TO_SPIN)->SendMessage(UDM_GETRANGE), MAKELONG(5, 1));
                                  })
                                  .Click(IDCANCEL));
    Run(ID_COPY_MEASURES);

    for (int playing : {0, 1}) {
        doc.Transport().SetPlaying(playing != 0);
        // Covers every command id in the numeric range from ID_MOVE_MEASURES to
        // ID_DELETE_MEASURES.
        for (UINT id = ID_MOVE_MEASURES; id <= ID_DELETE_MEASURES; ++id) {
            CCmdUI state(id);
            // DoUpdate sends the update through the frame, as the menu does, so the enabled state
            // comes from the same routing the commands use.
            state.DoUpdate(&frame);
            EXPECT_EQ(state.m_bEnabled != FALSE, playing == 0) << id;
        }
    }
    doc.Transport().SetPlaying(false);
}
