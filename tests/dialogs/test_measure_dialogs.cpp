// The measure-range, play-range and finger/string dialogs on real widgets: what each mode enables,
// the bounds of the up-down controls, the entries the dialogs refuse themselves, and Cancel.
#include <QWidget>
#include <gtest/gtest.h>

#include "dialogs/FingerStringDialog.h"
#include "dialogs/MeasureRangeDialog.h"
#include "dialogs/PlayRangeDialog.h"
#include "res/Ids.h"
#include "res/Resources.h"
#include "tests/platform/ui/DialogProbe.h"
#include "tests/support/UiScripts.h"

namespace {

// Reports whether the control with this id is enabled on its widget; it is called from Inspect
// steps while the dialog is open.
bool Enabled(CDialog& dlg, int nID) { return dlg.GetDlgItem(nID)->GetWidget()->isEnabled(); }

// Each test starts with resources installed and the uitest queues and records cleared. TearDown
// fails the test if any queued answer is still pending, which catches a dialog that closed before
// its script was used up.
class MeasureDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallResources();
        uitest::Reset();
    }
    void TearDown() override { EXPECT_EQ(uitest::PendingAnswers(), 0u); }
};

}  // namespace

TEST_F(MeasureDialogTest, EachMeasureModeHasItsOwnCaptionAndDisablesWhatItDoesNotAsk)
{
    // These controls must be enabled together with the range, and the next line's controls
    // together with the target, depending on the mode.
    const int kRange[] = {IDC_MR_RANGE_GROUP, IDC_MR_FROM, IDC_MR_FROM_UNIT, IDC_MR_TO, IDC_MR_TO_UNIT};
    const int kTarget[] = {IDC_MR_TARGET_LABEL, IDC_MR_TARGET, IDC_MR_TARGET_UNIT};
    // Delete asks only for the range, Insert only for the target, and Copy and Move for both.
    const struct {
        int nMode;
        bool bRange, bTarget;
    } cases[] = {{kMeasureDelete, true, false}, {kMeasureInsert, false, true}, {kMeasureCopy, true, true}, {kMeasureMove, true, true}};
    std::vector<CString> captions, prompts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        // A fresh dialog for each mode, so no state carries over from the previous one.
        CMeasureRangeDialog dlg;
        dlg.m_nMaxMeasure = 5;
        dlg.m_nMode = c.nMode;
        dlg.m_nFrom = dlg.m_nTo = dlg.m_nTarget = 1;
        // The script runs inside DoModal's loop: the Inspect step reads the controls and records
        // the prompt, then Cancel closes the dialog.
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Inspect([&](CDialog& d) {
                                          for (int id : kRange) EXPECT_EQ(Enabled(d, id), c.bRange) << id;
                                          for (int id : kTarget) EXPECT_EQ(Enabled(d, id), c.bTarget) << id;
                                          EXPECT_EQ(TextOf(d, IDC_MR_FROM), CString("1"));
                                          prompts.push_back(TextOf(d, IDC_MR_PROMPT));
                                      })
                                      .Click(IDCANCEL));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // ShownDialogs records every dialog shown; back() is the one this iteration opened.
        captions.push_back(uitest::ShownDialogs().back().strCaption);
    }
    // Compares every pair once: four modes give six pairs, and each pair needs different captions
    // and different prompts.
    for (std::size_t i = 0; i < captions.size(); ++i)
        for (std::size_t j = i + 1; j < captions.size(); ++j) {
            EXPECT_NE(captions[i], captions[j]);
            EXPECT_NE(prompts[i], prompts[j]);
        }
}

TEST_F(MeasureDialogTest, TheMeasureUpDownsRunRoundOneToTheSongsLastMeasure)
{
    CMeasureRangeDialog dlg;
    dlg.m_nMaxMeasure = 3;
    dlg.m_nMode = kMeasureMove;
    dlg.m_nFrom = dlg.m_nTo = dlg.m_nTarget = 1;
    // The last measure is 3 and every field starts at 1. From goes down and wraps from 1 to 3. To
    // goes up twice: 1, 2, 3. Target goes up three times: 1, 2, 3, then wraps to 1.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .ClickUpDown(IDC_MR_FROM_SPIN, false)  // 1 wraps to 3
                                  .ClickUpDown(IDC_MR_TO_SPIN, true)
                                  .ClickUpDown(IDC_MR_TO_SPIN, true)
                                  .ClickUpDown(IDC_MR_TARGET_SPIN, true)
                                  .ClickUpDown(IDC_MR_TARGET_SPIN, true)
                                  .ClickUpDown(IDC_MR_TARGET_SPIN, true)  // 3 wraps to 1
                                  .Click(IDOK));
    // OK writes the displayed values back into the members.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nFrom, 3);
    EXPECT_EQ(dlg.m_nTo, 3);
    EXPECT_EQ(dlg.m_nTarget, 1);
}

TEST_F(MeasureDialogTest, EntriesOutside1To20000AreRefusedByTheDialogsThemselves)
{
    // Beyond the song but within 1..20000 is the caller's to judge.
    for (const char* typed : {"0", "20001", "x"}) {
        // Zero, one past the limit and a non-number are each refused by both dialogs.
        SCOPED_TRACE(typed);
        // Reset runs inside the loop so the message-box count below is per entry, not cumulative.
        uitest::Reset();
        CPlayRangeDialog play;
        play.m_nMaxMeasure = 10;
        play.m_nFrom = play.m_nTo = 1;
        // Each refusal shows one message box, which takes this queued answer; TearDown then checks
        // that none is left over.
        uitest::QueueMessageBoxAnswer(IDOK);
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Type(IDC_PR_TO, typed)
                                      .Click(IDOK)
                                      .Inspect([](CDialog& d) {
                                          // ContinueModal still returning true means the refused
                                          // OK left the dialog in its modal loop, with focus moved
                                          // back to the bad field.
                                          EXPECT_TRUE(d.ContinueModal());
                                          EXPECT_EQ(FocusedId(d), IDC_PR_TO);
                                      })
                                      .Type(IDC_PR_TO, "50")
                                      .Click(IDOK));
        // 50 is past the last measure, 10, yet inside 1..20000, so the dialog accepts it.
        EXPECT_EQ(play.DoModal(), IDOK);
        EXPECT_EQ(play.m_nTo, 50);

        CMeasureRangeDialog range;
        range.m_nMaxMeasure = 10;
        // Insert mode is used because it enables the target field so it can be typed in.
        range.m_nMode = kMeasureInsert;
        range.m_nFrom = range.m_nTo = range.m_nTarget = 1;
        uitest::QueueMessageBoxAnswer(IDOK);
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Type(IDC_MR_TARGET, typed)
                                      .Click(IDOK)
                                      .Inspect([](CDialog& d) { EXPECT_EQ(FocusedId(d), IDC_MR_TARGET); })
                                      .Type(IDC_MR_TARGET, "20000")
                                      .Click(IDOK));
        EXPECT_EQ(range.DoModal(), IDOK);
        EXPECT_EQ(range.m_nTarget, 20000);
        // One box comes from each dialog for this entry.
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), 2u);
    }
}

TEST_F(MeasureDialogTest, APlayRangeOfOneMeasureStaysAtOneAndReopensWithTheLastAnswer)
{
    CPlayRangeDialog dlg;
    dlg.m_nMaxMeasure = 1;
    dlg.m_nFrom = dlg.m_nTo = 1;
    // With only one measure, neither up-down has anywhere to move: up from 1 and down from 1 both
    // stay at 1. Typing 4 and 7 afterwards is still accepted.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .ClickUpDown(IDC_PR_FROM_SPIN, true)
                                  .ClickUpDown(IDC_PR_TO_SPIN, false)
                                  .Inspect([](CDialog& d) {
                                      EXPECT_EQ(TextOf(d, IDC_PR_FROM), CString("1"));
                                      EXPECT_EQ(TextOf(d, IDC_PR_TO), CString("1"));
                                  })
                                  .Type(IDC_PR_FROM, "4")
                                  .Type(IDC_PR_TO, "7")
                                  .Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The same object is reopened. Its members, set to 4 and 7 by the OK above, fill the fields,
    // and Cancel leaves them unchanged.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      EXPECT_EQ(TextOf(d, IDC_PR_FROM), CString("4"));
                                      EXPECT_EQ(TextOf(d, IDC_PR_TO), CString("7"));
                                  })
                                  .Click(IDCANCEL));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nFrom, 4);
    EXPECT_EQ(dlg.m_nTo, 7);
}

TEST_F(MeasureDialogTest, TheFingerStringModeDisablesTheGroupThatIsNotMissing)
{
    // A missing finger enables only the finger group, a missing string only the string group, and
    // both missing enables both.
    const struct {
        int nMode;
        bool bFingers, bStrings;
    } cases[] = {{kMissingFinger, true, false}, {kMissingString, false, true}, {kMissingBoth, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        CFingerStringDialog dlg;
        dlg.m_nMode = c.nMode;
        dlg.m_ptScreen = CPoint(60, 70);
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Inspect([&](CDialog& d) {
                                          // These loops walk every id from the group to the last
                                          // button, so they rely on the finger ids and the string
                                          // ids each being consecutive.
                                          for (UINT id = IDC_FS_FINGER_GROUP; id <= IDC_FS_FINGER_4; ++id)
                                              EXPECT_EQ(Enabled(d, id), c.bFingers) << id;
                                          for (UINT id = IDC_FS_STRING_GROUP; id <= IDC_FS_STRING_6; ++id)
                                              EXPECT_EQ(Enabled(d, id), c.bStrings) << id;
                                          // Finger k and string k read the same; nothing is checked.
                                          for (int k = 0; k < 4; ++k) {
                                              // Only the first four of each are compared, matching
                                              // the four finger buttons.
                                              EXPECT_EQ(TextOf(d, IDC_FS_FINGER_1 + k), TextOf(d, IDC_FS_STRING_1 + k));
                                              EXPECT_FALSE(Checked(d, IDC_FS_FINGER_1 + k));
                                          }
                                      })
                                      .Click(IDCANCEL));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Cancel leaves both choices at -1.
        EXPECT_EQ(dlg.m_nFingerChoice, -1);
        EXPECT_EQ(dlg.m_nStringChoice, -1);
        // The dialog's top-left is placed at m_ptScreen.
        const CRect& rc = uitest::ShownDialogs().back().rcWindow;
        EXPECT_EQ(CPoint(rc.left, rc.top), CPoint(60, 70));
    }
}

TEST_F(MeasureDialogTest, TheFingerStringDialogReturnsBothChoices)
{
    CFingerStringDialog dlg;
    dlg.m_nMode = kMissingBoth;
    // The open button gives finger choice 0, and the sixth string gives string choice 5, counting
    // from zero.
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_FS_OPEN).Click(IDC_FS_STRING_6).Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nFingerChoice, 0);
    EXPECT_EQ(dlg.m_nStringChoice, 5);
}
