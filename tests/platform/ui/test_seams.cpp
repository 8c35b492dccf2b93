// The seams tests use: scripted answers for message boxes and file dialogs, the record of what was
// shown, and unscripted modals that fail instead of waiting for a user.
#include <gtest/gtest.h>

#include "tests/support/UiScripts.h"

namespace {

class SeamsTest : public ::testing::Test {
protected:
    // Reset both before and after each test, so scripted answers and records left by one test,
    // even one that fails midway, do not reach the next.
    void SetUp() override { uitest::Reset(); }
    void TearDown() override { uitest::Reset(); }
};

TEST_F(SeamsTest, ScriptedAnswersAreUsedInOrderAndWhatWasShownIsKept)
{
    // Answers are used first in, first out: the first MessageBox gets IDNO and the second
    // IDCANCEL.
    uitest::QueueMessageBoxAnswer(IDNO);
    uitest::QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "first", "cap", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "second", "cap", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].strText, CString("first"));
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Both queued answers were used, so none is left over.
    EXPECT_EQ(uitest::PendingAnswers(), 0u);

    uitest::QueueFileDialogAnswer(CString("/tmp/a"));
    // nullopt scripts a cancelled dialog, which gives IDCANCEL below.
    uitest::QueueFileDialogAnswer(std::nullopt);
    CFileDialog save(FALSE, "mvn", nullptr, OFN_OVERWRITEPROMPT, "Songs|*.mvn||");
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), CString("/tmp/a.mvn"));  // a bare name gets the extension
    CFileDialog open(TRUE, "mvn", nullptr, OFN_FILEMUSTEXIST, "Songs|*.mvn||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    ASSERT_EQ(uitest::ShownFileDialogs().size(), 2u);
    EXPECT_FALSE(uitest::ShownFileDialogs()[0].bOpenFileDialog);
    EXPECT_EQ(uitest::ShownFileDialogs()[1].strFilter, CString("Songs|*.mvn||"));
}

TEST_F(SeamsTest, AnUnscriptedModalIsReportedAndAnsweredWithoutWaiting)
{
    std::vector<CString> reported;
    uitest::SetUnscriptedHandler([&](const CString& what) { reported.push_back(what); });
    // Nothing is queued, so the handler is told and the call returns at once; with MB_DEFBUTTON2
    // on MB_YESNO the answer is IDNO.
    EXPECT_EQ(MessageBox(nullptr, "question", "cap", MB_YESNO | MB_DEFBUTTON2), IDNO);
    CFileDialog open(TRUE);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // Replaces the handler that holds a reference to the local reported before any ASSERT can
    // return, so later unscripted modals fail the test instead.
    uitest::SetUnscriptedHandler([](const CString& what) { ADD_FAILURE() << "unscripted " << what.c_str(); });
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].Find("question"), -1);
}

}  // namespace
