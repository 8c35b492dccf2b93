// The walk through unfingered notes: each note shown in its measure with the finger/string dialog
// beside it, the answers the guitar refuses, the fixes kept as one change each, and the messages
// at the end of the walk.
#include <filesystem>
#include <functional>
#include <string>

#include "ViewFixture.h"
#include "res/Texts.h"
#include "tests/TestFolder.h"
#include "tests/platform/ui/DialogProbe.h"
#include "view/ViewLayout.h"

class UnfingeredNotesTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        pView = CreateFramedView(frame);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a view.
        ASSERT_TRUE(pView);
    }
    // Loads the song and gives every note the string and finger the engine would have left: its
    // fixed ones.
    void Load(const std::string& text)
    {
        LoadSong(text);
        for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
            for (Note* n = m->pFirstNote; n; n = n->pNext) {
                // nUserString counts strings from 1 and nString from 0: a loaded string=2 becomes
                // index 1, and -1 (no string) stays -1.
                n->nFinger = n->nUserFinger;
                n->nString = n->nUserString == -1 ? -1 : n->nUserString - 1;
            }
        // Clearing the flag and the history makes IsModified and CanUndo report only what the walk
        // did.
        doc.SetModifiedFlag(FALSE);
        doc.ResetHistory();
        // The fingering is marked neither stale nor missing, so the walk works on the strings and
        // fingers set just above.
        doc.Transport().SetFingeringStale(false);
        doc.Transport().SetFingeringComputed(true);  // the command waits for a first fingering
    }
    void Walk() { frame.SendMessage(WM_COMMAND, ID_UNFINGERED_NOTES, 0); }  // as the tool bar sends it
    // Formats a message from res/Texts.h with n; a message with no field ignores n, which is why
    // it defaults to 0.
    CString Text(const char* pszFormat, int n = 0)
    {
        CString s;
        s.Format(pszFormat, n);
        return s;
    }

    MeasureBarFrame frame;
    // Used to turn a note's score position into the screen point where its dialog is expected.
    CMirvantaView* pView = nullptr;
};

TEST_F(UnfingeredNotesTest, AnAnswerTheGuitarCannotPlayIsRefusedAtTheNoteAndTheDialogReopens)
{
    // The dialog's finger and string button ids run in order: IDC_FS_STRING_1 + 1 is string 2 and
    // IDC_FS_FINGER_1 + 2 is finger 3.
    const int kString2 = IDC_FS_STRING_1 + 1, kFinger2 = IDC_FS_FINGER_1 + 1, kFinger3 = IDC_FS_FINGER_1 + 2;
    // Each case holds one note, the buttons clicked before OK, the expected refusal text, and the
    // state of the dialog when it reopens after that refusal.
    const struct {
        const char* what;
        const char* note;  // one note line
        std::vector<int> clicks;
        CString refusal;
        std::vector<int> checkedAfter;  // the buttons checked when the dialog reopens
        bool bFingersEnabledAfter;
    } cases[] = {
        {"open string while another string is fixed", "note 64 start=0 dur=72 y=110 string=2", {IDC_FS_OPEN},
         Text(txtOpenStringFixedOther, 1), {IDC_FS_OPEN, kString2}, true},
        {"open string on another string", "note 64 start=0 dur=72 y=110", {IDC_FS_OPEN, kString2},
         Text(txtOpenStringChosenOther, 1), {IDC_FS_OPEN, kString2}, true},
        {"no open string sounds the pitch", "note 61 start=0 dur=72 y=120", {IDC_FS_OPEN}, Text(txtNoOpenString),
         {IDC_FS_OPEN}, true},
        {"string 6 below its open pitch", "note 38 start=0 dur=72 y=270", {IDC_FS_STRING_6}, Text(txtNotOnString),
         {IDC_FS_STRING_6}, true},
        {"open first string with a fixed finger 3", "note 64 start=0 dur=72 y=110 finger=3", {IDC_FS_STRING_1},
         Text(txtOpenTakesNoFinger), {kFinger3, IDC_FS_STRING_1}, true},
        {"open first string with finger 2 chosen", "note 64 start=0 dur=72 y=110", {kFinger2, IDC_FS_STRING_1},
         Text(txtOpenTakesNoFinger), {kFinger2, IDC_FS_STRING_1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting for each case keeps the counts of shown dialogs and boxes to this case's walk.
        uitest::Reset();
        Load(std::string("measure 4/4\n") + c.note + "\n");
        // A copy, so the note can be compared after the walk has changed and restored it.
        const Note before = *doc.m_pFirstMeasure->pFirstNote;
        // The scripts are used in the order the dialogs appear: the answer with its clicks and OK,
        // the refusal at the note, then the reopened dialog, which is inspected and cancelled.
        uitest::DialogScript first;
        for (int id : c.clicks) first.Click(id);
        uitest::QueueDialogScript(std::move(first.Click(IDOK)));
        uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));  // the refusal at the note
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Inspect([&](CDialog& d) {
                                          // The loop relies on the ids from IDC_FS_OPEN to
                                          // IDC_FS_STRING_6 being one contiguous range; the two
                                          // group boxes inside it are skipped because they are not
                                          // buttons.
                                          for (UINT id = IDC_FS_OPEN; id <= IDC_FS_STRING_6; ++id) {
                                              if (id == IDC_FS_FINGER_GROUP || id == IDC_FS_STRING_GROUP) continue;
                                              // A button must be checked exactly when its id is
                                              // listed in checkedAfter; every other button must be
                                              // clear.
                                              const bool expected = std::count(c.checkedAfter.begin(), c.checkedAfter.end(), static_cast<int>(id)) != 0;
                                              EXPECT_EQ(Checked(d, id), expected) << id;
                                          }
                                          EXPECT_EQ(d.GetDlgItem(IDC_FS_OPEN)->GetWidget()->isEnabled(), c.bFingersEnabledAfter);
                                      })
                                      .Click(IDCANCEL));
        // After the cancel, the walk asks a yes/no question (box 0) and then warns that notes
        // remain (box 1).
        uitest::QueueMessageBoxAnswer(IDNO);  // no further
        uitest::QueueMessageBoxAnswer(IDOK);  // notes remain
        Walk();

        const auto& shown = uitest::ShownDialogs();
        // Three dialogs: the first answer, the refusal, and the reopened dialog.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1].strClass, CString("CNoteWarningDialog"));
        EXPECT_EQ(shown[1].texts.at(IDC_WARNING_TEXT), c.refusal);
        // Shown at the note, as the dialog was.
        EXPECT_EQ(shown[1].rcWindow.TopLeft(), shown[0].rcWindow.TopLeft());
        const auto& boxes = uitest::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].nType, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
        EXPECT_EQ(boxes[1].nType & MB_ICONMASK, MB_ICONWARNING);
        EXPECT_EQ(boxes[1].strText, CString(txtUnfingeredRemain));
        // Refused and then cancelled: the note and the document are as they were.
        const Note& after = *doc.m_pFirstMeasure->pFirstNote;
        EXPECT_EQ(after.nFinger, before.nFinger);
        EXPECT_EQ(after.nUserFinger, before.nUserFinger);
        EXPECT_EQ(after.nString, before.nString);
        EXPECT_EQ(after.nUserString, before.nUserString);
        // The walk selects the note while its dialog is up and clears that selection again at the
        // end.
        EXPECT_EQ(after.bSelected, 0);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.CanUndo());
    }
}

TEST_F(UnfingeredNotesTest, TheWalkShowsEachNoteInItsMeasureAndKeepsEachFixAsOneChange)
{
    // The first note has finger 2 but no string, the second (pitch 64) has neither, and the third
    // has string 2 but no finger.
    Load("measure 4/4\nnote 57 start=72 dur=72 y=160 finger=2\n"
         "measure 4/4\nnote 64 start=0 dur=72 y=110\nnote 60 start=144 dur=72 y=130 string=2\n");
    // Small enough that every dialog fits on the screen where it is put.
    frame.MoveWindow(0, 0, 640, 480);
    // Raw pointers stay valid because the walk edits these notes in place; the undo checks read
    // through FindMeasure instead.
    Note* first = doc.m_pFirstMeasure->pFirstNote;
    Note* open = doc.m_pFirstMeasure->pNext->pFirstNote;
    Note* third = open->pNext;
    // The expected dialog corner is the note's score point shifted by (10, 15) in view coordinates
    // and then made a screen point. For example, nStart 72 gives x = g_nScoreLeft + 82 before the
    // conversion.
    const auto at = [this](const Note* n) {
        CPoint pt(g_nScoreLeft + n->nStart + 10, g_nScoreTop + n->nStaffY + 15);
        pView->ClientToScreen(&pt);
        return pt;
    };
    // Each position is taken inside Inspect, while that note's dialog is up, because the view
    // scrolls to the note's measure only then.
    CPoint expectedAt[3];
    // The first note lacks only its string: string 3 at fret 2.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([&](CDialog& d) {
                                      EXPECT_EQ(first->bSelected, 1);
                                      EXPECT_FALSE(d.GetDlgItem(IDC_FS_OPEN)->GetWidget()->isEnabled());
                                      expectedAt[0] = at(first);
                                  })
                                  .Click(IDC_FS_STRING_1 + 2)
                                  .Click(IDOK));
    // Each Yes continues the walk to the next unfingered note.
    uitest::QueueMessageBoxAnswer(IDYES);
    // The open E in the second measure: the open-string button sets the string as well.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([&](CDialog&) {
                                      // The walk has moved to measure 2 and scrolled the frame
                                      // there.
                                      EXPECT_EQ(doc.CurrentMeasure()->nNumber, 2);
                                      EXPECT_EQ(frame.scroll.pos, 2);
                                      EXPECT_EQ(open->bSelected, 1);
                                      EXPECT_EQ(first->bSelected, 0);
                                      expectedAt[1] = at(open);
                                  })
                                  .Click(IDC_FS_OPEN)
                                  .Click(IDC_FS_STRING_1)
                                  .Click(IDOK));
    uitest::QueueMessageBoxAnswer(IDYES);
    // The third note's dialog is only measured and then cancelled, so the note keeps finger -1.
    uitest::QueueDialogScript(uitest::DialogScript().Inspect([&](CDialog&) { expectedAt[2] = at(third); }).Click(IDCANCEL));
    // The continue question is asked after a cancel as well, so there are four boxes in all.
    uitest::QueueMessageBoxAnswer(IDYES);
    uitest::QueueMessageBoxAnswer(IDNO);  // not again from the start
    Walk();

    const auto& shown = uitest::ShownDialogs();
    ASSERT_EQ(shown.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i].rcWindow.TopLeft(), expectedAt[i]) << i;
    EXPECT_EQ(first->nUserString, 3);
    EXPECT_EQ(first->nString, 2);
    EXPECT_EQ(first->nUserFinger, 2);
    EXPECT_EQ(open->nUserFinger, 0);
    EXPECT_EQ(open->nFinger, 0);
    EXPECT_EQ(open->nUserString, 1);
    EXPECT_EQ(open->nString, 0);
    EXPECT_EQ(third->nUserFinger, -1);  // cancelled
    EXPECT_TRUE(doc.IsModified());
    // Fixes mark the fingering stale, so the engine works it out again.
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
    const auto& boxes = uitest::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].strText, CString(txtUnfingeredAgain));
    EXPECT_EQ(boxes[3].nType, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));

    // Two fixes, two steps back to the song as loaded.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.FindMeasure(1)->pFirstNote->nUserString, 3);
    EXPECT_EQ(doc.FindMeasure(2)->pFirstNote->nUserFinger, -1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.FindMeasure(1)->pFirstNote->nUserString, -1);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(UnfingeredNotesTest, WhenEveryNoteHasAFingerAndAStringOnlyTheInformationShows)
{
    // Both notes already have a finger and a string, so no dialog opens.
    Load("measure 4/4\nnote 64 start=0 dur=72 y=110 finger=0 string=1\nnote 57 start=72 dur=72 y=160 finger=2 string=3\n");
    uitest::QueueMessageBoxAnswer(IDOK);
    Walk();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_TRUE(uitest::ShownDialogs().empty());
}

TEST_F(UnfingeredNotesTest, AWalkThatFixesTheLastNoteEndsWithTheInformation)
{
    // The note has its string but no finger; the open-string button gives it finger 0.
    Load("measure 4/4\nnote 64 start=0 dur=72 y=110 string=1\n");
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_FS_OPEN).Click(IDOK));
    uitest::QueueMessageBoxAnswer(IDNO);  // stopping after the last note changes nothing
    // With nothing left unfingered, the closing box is the information that no notes remain.
    uitest::QueueMessageBoxAnswer(IDOK);
    Walk();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[1].strText, CString(txtUnfingeredNone));
    EXPECT_EQ(doc.m_pFirstMeasure->pFirstNote->nUserFinger, 0);
}

TEST_F(UnfingeredNotesTest, AfterUndoOrSaveTheWalkFollowsAFreshFingering)
{
    // The save case writes into this fresh folder.
    const std::filesystem::path folder = FreshTestFolder();
    const struct {
        const char* what;
        std::function<void()> step;
    } cases[] = {
        {"undo", [&] {
             doc.SetCapo(2);
             ASSERT_TRUE(doc.Undo());
         }},
        {"save", [&] { ASSERT_TRUE(doc.OnSaveDocument((folder / "saved.mvn").string().c_str())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::Reset();
        // These notes have no string or finger; CompileSong lets the engine supply them, since
        // Load is not used here.
        LoadSong("measure 3/4\nnote 64 start=0 dur=72 y=110\nnote 59 start=72 dur=72 y=140\nnote 55 start=144 dur=72 y=160\n");
        ASSERT_EQ(doc.CompileSong(), 0);
        c.step();
        // The update runs through the frame, as it would for the tool bar button, and shows
        // whether the command is enabled.
        CCmdUI state(ID_UNFINGERED_NOTES);
        state.DoUpdate(&frame);
        EXPECT_TRUE(state.m_bEnabled);
        uitest::QueueMessageBoxAnswer(IDOK);
        Walk();
        // Neither undo nor save may leave the walk with notes to show: it must follow the
        // fingering worked out again.
        EXPECT_TRUE(uitest::ShownDialogs().empty());
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].strText, Text(txtUnfingeredNone));
    }
}
