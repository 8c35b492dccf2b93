// Dialogs built from templates in memory, driven where a user acts: clicks in the middle of a
// control, keys where the focus is. A probe dialog has one control of each kind in two radio groups.
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "dialogs/templates/TemplateWriter.h"
#include "platform/core/DlgTemplate.h"
#include "platform/ui/Dialog.h"
#include "res/Resources.h"
#include "tests/platform/ui/DialogProbe.h"
#include "tests/support/UiScripts.h"

constexpr int IDC_VALUE = 100;
constexpr int IDC_SPIN = 101;
constexpr int IDC_LIST = 102;
constexpr int IDC_A1 = 103, IDC_A2 = 104, IDC_A3 = 105;
constexpr int IDC_GROUP = 106;
constexpr int IDC_B1 = 107, IDC_B2 = 108;
constexpr int IDC_CHECK = 109;
constexpr int IDC_ICON = 110;
// The picture the icon control shows. The first dialog test expects its widget to be 32 by 32.
constexpr int kAppIcon = 128;

using K = ControlKind;
// Each row gives an id, a kind and a rectangle, plus an icon id for the icon. Row order is the
// template order: tab stops are visited in it, and each FirstRadio row starts a radio group
// running until the next group start, so A1..A3 and B1..B2 form two groups.
constexpr ControlRow kProbeControls[] = {
    {IDC_VALUE, K::NumberEdit, 10, 10, 40, 14},
    {IDC_SPIN, K::UpDown, 46, 10, 9, 14},
    {IDC_LIST, K::DropDownList, 10, 30, 60, 80},
    {IDC_A1, K::FirstRadio, 80, 10, 40, 10},
    {IDC_A2, K::Radio, 80, 22, 40, 10},
    {IDC_A3, K::Radio, 80, 34, 40, 10},
    {IDC_GROUP, K::GroupBox, 75, 0, 50, 50},
    {IDC_B1, K::FirstRadio, 80, 60, 40, 10},
    {IDC_B2, K::Radio, 80, 72, 40, 10},
    {IDC_CHECK, K::CheckBox, 10, 50, 50, 10},
    {IDOK, K::OkButtonGroup, 130, 10, 40, 14},
    {IDCANCEL, K::CancelButton, 130, 30, 40, 14},
    {IDC_ICON, K::Icon, 130, 50, 10, 10, kAppIcon},
};
// "CProbeDialog" is the class name the shown-dialog record carries, as the first dialog test
// checks. The size 180 by 90 is in the same units as the rows.
constexpr DialogTable kProbeTable{"CProbeDialog", false, 180, 90, kProbeControls};

// The up-down class is a parameter so that a test can put a class this layer does not build into
// an otherwise good template. The writer's result is dereferenced at once.
std::vector<BYTE> ProbeTemplate(const char* pszUpDownClass = UPDOWN_CLASS)
{
    return *WriteDialogTemplate(kProbeTable, {"IPAGothic", pszUpDownClass});
}

class CProbeDialog : public CDialog {
public:
    INT_PTR DoModal() override
    {
        // The template is rebuilt from the table on every DoModal, before the base modal loop
        // runs.
        InitModalIndirect(ProbeTemplate());
        return CDialog::DoModal();
    }

    // These members travel through DoDataExchange. A value of 5 fills the edit. 1 selects the
    // second list entry, "a". -1 checks no radio in group A, 0 checks B1, and 0 leaves the check
    // box clear.
    int m_nValue = 5;
    int m_nList = 1;
    int m_nFirst = -1;
    int m_nSecond = 0;
    int m_bCheck = 0;
    // Set up by OnInitDialog.
    int m_nLower = 0, m_nUpper = 19;
    // When set, OK starts disabled. The default-button test checks that neither a click nor Enter
    // then presses it.
    bool m_bDisableOk = false;
    // When set, the dialog is moved to this screen point, keeping its own size, before it shows.
    std::optional<CPoint> m_ptMove;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // DDV_MinMaxInt checks the value that DDX_Text has just read. A bad or out-of-range entry
        // shows the standard message and keeps the dialog open with the focus on the edit, as the
        // refused-entry test expects.
        DDX_Text(pDX, IDC_VALUE, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 0, 19);
        DDX_CBIndex(pDX, IDC_LIST, m_nList);
        DDX_Radio(pDX, IDC_A1, m_nFirst);
        DDX_Radio(pDX, IDC_B1, m_nSecond);
        DDX_Check(pDX, IDC_CHECK, m_bCheck);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Entries are added in the order b, a, c. The list keeps that order, so an index means
        // insertion position, not alphabetical position.
        for (const char* entry : {"b", "a", "c"}) GetDlgItem(IDC_LIST)->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        // Applied after the entries exist. An index past the last entry, or -1, leaves nothing
        // selected, and reading the selection back then gives -1.
        GetDlgItem(IDC_LIST)->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_nList));
        // UDM_SETRANGE takes the upper bound in the low word and the lower bound in the high word,
        // so the defaults give 0..19. A lower bound above the upper reverses which way the arrows
        // count.
        GetDlgItem(IDC_SPIN)->SendMessage(UDM_SETRANGE, 0, MAKELONG(m_nUpper, m_nLower));
        if (m_bDisableOk) GetDlgItem(IDOK)->EnableWindow(FALSE);
        if (m_ptMove) {
            CRect rc;
            // Only the top-left corner is asked for, and the width and height are kept. The shown
            // rectangle may still be shifted so the dialog fits on the screen.
            GetWindowRect(&rc);
            SetWindowPos(&wndTop, m_ptMove->x, m_ptMove->y, rc.Width(), rc.Height(), SWP_SHOWWINDOW);
        }
        SetWindowText("probe");
        return TRUE;
    }
};

namespace {

class DialogTest : public ::testing::Test {
protected:
    // Each test starts with resources installed and the script queues cleared.
    void SetUp() override
    {
        InstallResources();
        uitest::Reset();
    }
    // A leftover scripted answer fails the test. The handler is then put back to one that fails on
    // any unscripted dialog, because one test replaces it.
    void TearDown() override
    {
        EXPECT_EQ(uitest::PendingAnswers(), 0u);
        uitest::SetUnscriptedHandler([](const CString& what) { ADD_FAILURE() << "unscripted " << what.c_str(); });
    }
};

TEST_F(DialogTest, MembersFillTheControlsAndComeBackOnOk)
{
    CProbeDialog dlg;
    // A value of 1 checks B2, the second radio of group B.
    dlg.m_nSecond = 1;
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      EXPECT_EQ(d.GetWindowText(), CString("probe"));
                                      EXPECT_EQ(TextOf(d, IDC_VALUE), CString("5"));
                                      // Entries keep the order they were added in.
                                      auto* list = qobject_cast<QComboBox*>(d.GetDlgItem(IDC_LIST)->GetWidget());
                                      ASSERT_EQ(list->count(), 3);
                                      EXPECT_EQ(list->itemText(0), "b");
                                      EXPECT_EQ(list->itemText(1), "a");
                                      EXPECT_EQ(TextOf(d, IDC_LIST), CString("a"));
                                      for (int id : {IDC_A1, IDC_A2, IDC_A3, IDC_B1, IDC_CHECK}) EXPECT_FALSE(Checked(d, id)) << id;
                                      EXPECT_TRUE(Checked(d, IDC_B2));
                                      // An icon static takes its picture's size.
                                      EXPECT_EQ(d.GetDlgItem(IDC_ICON)->GetWidget()->size(), QSize(32, 32));
                                  })
                                  .Click(IDC_A2)
                                  .Click(IDC_B1)
                                  .Click(IDC_CHECK)
                                  .Type(IDC_VALUE, "12")
                                  .Key(Qt::Key_Tab)  // to the list, then its next entry
                                  .Key(Qt::Key_Down)
                                  .Click(IDOK));
    // Following the script, A2 gives m_nFirst 1, B1 gives m_nSecond 0, and the check box gives 1.
    // "12" replaces "5". Tab moves to the list, and Down goes from "a" (index 1) to "c" (index 2).
    // OK then reads every control back.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nValue, 12);
    EXPECT_EQ(dlg.m_nList, 2);
    EXPECT_EQ(dlg.m_nFirst, 1);
    EXPECT_EQ(dlg.m_nSecond, 0);
    EXPECT_EQ(dlg.m_bCheck, 1);
    // The record keeps the control texts as they were when the dialog showed, so IDC_VALUE still
    // reads "5" there.
    ASSERT_EQ(uitest::ShownDialogs().size(), 1u);
    EXPECT_EQ(uitest::ShownDialogs()[0].strClass, CString("CProbeDialog"));
    EXPECT_EQ(uitest::ShownDialogs()[0].texts.at(IDC_VALUE), CString("5"));
}

TEST_F(DialogTest, AListSelectionOutsideTheEntriesSelectsNothing)
{
    // 2 is the last of the three entries and comes back as 2. 3 lies past them and -1 selects
    // nothing, so both come back as -1.
    for (const auto& [nSet, nBack] : {std::pair{2, 2}, {3, -1}, {-1, -1}}) {
        CProbeDialog dlg;
        dlg.m_nList = nSet;
        uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nList, nBack) << "selected " << nSet;
    }
}

TEST_F(DialogTest, ARefusedEntryShowsTheStandardMessageAndKeepsTheDialogWithTheFocusOnIt)
{
    // These are the two standard messages: one for text that is not an integer, one naming the
    // DDV_MinMaxInt bounds 0 and 19.
    constexpr const char* kNotInteger = "整数を入力してください。";
    constexpr const char* kOutOfRange = "0 から 19 までの整数を入力してください。";
    // 2147483648 is one past the largest int, so it counts as not an integer rather than out of
    // range. 20 and -1 lie just outside 0..19. Empty text and trailing characters are not integers
    // either.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"abc", kNotInteger}, {"", kNotInteger}, {"7x", kNotInteger}, {"2147483648", kNotInteger},
        {"20", kOutOfRange},  {"-1", kOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case expects exactly one message box, so the records are cleared before each case.
        uitest::Reset();
        CProbeDialog dlg;
        // This is the answer for the message box raised when the first OK click hits the refused
        // entry.
        uitest::QueueMessageBoxAnswer(IDOK);
        uitest::QueueDialogScript(uitest::DialogScript()
                                      .Type(IDC_VALUE, c.typed)
                                      .Click(IDOK)
                                      .Inspect([&c](CDialog& d) {
                                          // The dialog is still modal, the focus is back on the
                                          // edit, and the edit's whole text is selected for
                                          // retyping.
                                          EXPECT_TRUE(d.ContinueModal());
                                          EXPECT_EQ(FocusedId(d), IDC_VALUE);
                                          auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_VALUE)->GetWidget());
                                          EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.typed));
                                      })
                                      .Type(IDC_VALUE, " +7 ")
                                      .Click(IDOK));
        // " +7 " is accepted with its spaces and plus sign as 7, so the second OK closes the
        // dialog.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nValue, 7);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].strText, CString(c.message));
    }
}

TEST_F(DialogTest, RadioGroupsEndAtTheNextGroupStartAndArrowsGoRoundTheirGroup)
{
    CProbeDialog dlg;
    // A3 is clicked twice and stays checked. Down from A3 wraps to A1 and checks it. Up twice then
    // goes A3, then A2, leaving m_nFirst at 1. B1, checked from m_nSecond 0, stays checked
    // throughout.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Click(IDC_A3)
                                  .Click(IDC_A3)  // a second click keeps it checked
                                  .Inspect([](CDialog& d) {
                                      EXPECT_TRUE(Checked(d, IDC_A3));
                                      EXPECT_FALSE(Checked(d, IDC_A1));
                                      EXPECT_TRUE(Checked(d, IDC_B1));  // the other group is left alone
                                      EXPECT_EQ(FocusedId(d), IDC_A3);
                                  })
                                  .Key(Qt::Key_Down)  // round to the first
                                  .Inspect([](CDialog& d) {
                                      EXPECT_EQ(FocusedId(d), IDC_A1);
                                      EXPECT_TRUE(Checked(d, IDC_A1));
                                      EXPECT_FALSE(Checked(d, IDC_A3));
                                  })
                                  .Key(Qt::Key_Up)
                                  .Key(Qt::Key_Up)
                                  .Inspect([](CDialog& d) { EXPECT_EQ(FocusedId(d), IDC_A2); })
                                  .Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nFirst, 1);
    EXPECT_EQ(dlg.m_nSecond, 0);
}

TEST_F(DialogTest, TheUpDownStepsTheNumberInItsBuddyAndWrapsAtItsBounds)
{
    // Each case types a start value, steps once and reads the edit. Down from 0 in 0..19 wraps to
    // 19, and up from 19 wraps to 0. A range of one value stays put. With lower 100 and upper 0,
    // up counts down from 50 to 49, and up from 0 wraps to 100.
    const struct {
        int lower, upper;
        const char* start;
        bool bUp;
        bool bByKey;  // the arrow key in the edit instead of a click on the arrow
        const char* after;
    } cases[] = {
        {0, 19, "0", false, false, "19"}, {0, 19, "19", true, false, "0"},  {0, 19, "19", true, true, "0"},
        {1, 1, "1", true, false, "1"},    {1, 1, "1", false, true, "1"},    {5, 9, "7", true, false, "8"},
        {5, 9, "7", false, true, "6"},    {100, 0, "50", true, false, "49"}, {100, 0, "0", true, false, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.bUp ? " up" : " down") + " in " + std::to_string(c.lower) + ".." + std::to_string(c.upper));
        CProbeDialog dlg;
        dlg.m_nLower = c.lower;
        dlg.m_nUpper = c.upper;
        uitest::DialogScript script;
        script.Type(IDC_VALUE, c.start);
        // The arrow key goes to the edit, which holds the focus after typing.
        if (c.bByKey) script.Key(c.bUp ? Qt::Key_Up : Qt::Key_Down);
        else script.ClickUpDown(IDC_SPIN, c.bUp);
        // Escape ends each case with IDCANCEL, so the stepped value is not read back into
        // m_nValue.
        script.Inspect([&c](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_VALUE), CString(c.after)); }).Key(Qt::Key_Escape);
        uitest::QueueDialogScript(std::move(script));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(DialogTest, TheUpDownSitsAtTheRightEndOfItsBuddyAndAnswersItsMessages)
{
    CProbeDialog dlg;
    // The up-down is shown against its buddy and answers range, position and set-position
    // messages. After "x" is typed, the buddy holds no number, and the high word of UDM_GETPOS
    // turns non-zero.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      const QRect edit = d.GetDlgItem(IDC_VALUE)->GetWidget()->geometry();
                                      const QRect spin = d.GetDlgItem(IDC_SPIN)->GetWidget()->geometry();
                                      // The table places the spin at x 46, inside the edit's
                                      // 10..50. It is shown instead just past the edit's right
                                      // edge, with the same top and height.
                                      EXPECT_EQ(spin.left(), edit.right() + 1);
                                      EXPECT_EQ(spin.top(), edit.top());
                                      EXPECT_EQ(spin.height(), edit.height());
                                      CWnd* updown = d.GetDlgItem(IDC_SPIN);
                                      // The range comes back as it was set, upper bound in the low
                                      // word. Position 5 comes from the edit's text, with a zero
                                      // high word.
                                      EXPECT_EQ(updown->SendMessage(UDM_GETRANGE), MAKELONG(19, 0));
                                      EXPECT_EQ(updown->SendMessage(UDM_GETPOS), MAKELONG(5, 0));
                                      // Setting the position writes the number into the buddy
                                      // edit.
                                      updown->SendMessage(UDM_SETPOS, 0, MAKELONG(8, 0));
                                      EXPECT_EQ(TextOf(d, IDC_VALUE), CString("8"));
                                  })
                                  .Type(IDC_VALUE, "x")
                                  .Inspect([](CDialog& d) { EXPECT_NE(HIWORD(d.GetDlgItem(IDC_SPIN)->SendMessage(UDM_GETPOS)), 0); })
                                  .Key(Qt::Key_Escape));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, TabVisitsTheTabStopsInTemplateOrderAndEnterPressesTheFocusedButton)
{
    CProbeDialog dlg;
    std::vector<int> visited;
    auto note = [&visited](CDialog& d) { visited.push_back(FocusedId(d)); };
    uitest::DialogScript script;
    script.Inspect(note);  // the first tab stop has the focus from the start
    // Five Tabs give VALUE, LIST, CHECK, OK, CANCEL and then wrap to VALUE. The expected sequence
    // below passes over the spin, the radios, the group box and the icon.
    for (int i = 0; i < 5; ++i) script.Key(Qt::Key_Tab).Inspect(note);
    // Backtab from VALUE wraps back to Cancel. Return presses that focused button rather than the
    // default OK, so DoModal gives IDCANCEL.
    script.Key(Qt::Key_Backtab).Inspect(note).Key(Qt::Key_Return);
    uitest::QueueDialogScript(std::move(script));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(visited, (std::vector<int>{IDC_VALUE, IDC_LIST, IDC_CHECK, IDOK, IDCANCEL, IDC_VALUE, IDCANCEL}));
}

TEST_F(DialogTest, EnterInAnEditIsTheDefaultButtonAndEscapeOrClosingIsCancel)
{
    // Return or Enter in the edit, and Return after a radio click, all press the default OK.
    // Escape, closing the window, and clicking Cancel all give IDCANCEL.
    const struct {
        std::function<void(uitest::DialogScript&)> act;
        int result;
    } cases[] = {
        {[](uitest::DialogScript& s) { s.Click(IDC_VALUE).Key(Qt::Key_Return); }, IDOK},
        {[](uitest::DialogScript& s) { s.Click(IDC_VALUE).Key(Qt::Key_Enter); }, IDOK},
        {[](uitest::DialogScript& s) { s.Click(IDC_A2).Key(Qt::Key_Return); }, IDOK},
        {[](uitest::DialogScript& s) { s.Click(IDC_VALUE).Key(Qt::Key_Escape); }, IDCANCEL},
        {[](uitest::DialogScript& s) { s.Inspect([](CDialog& d) { d.GetWidget()->close(); }); }, IDCANCEL},
        {[](uitest::DialogScript& s) { s.Click(IDCANCEL); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        CProbeDialog dlg;
        uitest::DialogScript script;
        c.act(script);
        uitest::QueueDialogScript(std::move(script));
        EXPECT_EQ(dlg.DoModal(), c.result);
    }
}

TEST_F(DialogTest, ADisabledDefaultButtonNeitherClicksNorTakesEnter)
{
    CProbeDialog dlg;
    dlg.m_bDisableOk = true;
    // A click on the disabled OK does nothing. Return in the edit does not press it either but
    // beeps, and that is the one beep counted. The dialog stays open until Escape.
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Click(IDOK)
                                  .Click(IDC_VALUE)
                                  .Key(Qt::Key_Return)
                                  .Inspect([](CDialog& d) {
                                      EXPECT_TRUE(d.ContinueModal());
                                      EXPECT_EQ(uitest::BeepCount(), 1);
                                  })
                                  .Key(Qt::Key_Escape));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ADialogMovedToAPointShowsWholeOnTheScreen)
{
    // Only the first point leaves room for the whole dialog. The others run past the right edge,
    // past the bottom, past both, or lie above and left of the screen. In every case the window
    // must end up wholly on the available area, and only the first case must sit at its exact
    // point.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        CPoint at;
        bool bExact;  // it fits there as it is
    } cases[] = {
        {CPoint(screen.left() + 40, screen.top() + 30), true},
        {CPoint(screen.right() - 10, screen.top() + 30), false},
        {CPoint(screen.left() + 40, screen.bottom() - 5), false},
        {CPoint(screen.right(), screen.bottom()), false},
        {CPoint(screen.left() - 300, screen.top() - 300), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        // Cleared so the single shown-dialog record belongs to this case.
        uitest::Reset();
        CProbeDialog dlg;
        dlg.m_ptMove = c.at;
        uitest::QueueDialogScript(uitest::DialogScript().Key(Qt::Key_Escape));
        dlg.DoModal();
        ASSERT_EQ(uitest::ShownDialogs().size(), 1u);
        const CRect rc = uitest::ShownDialogs()[0].rcWindow;
        // CRect's edges are turned into QRect's left, top, width and height for the containment
        // check.
        EXPECT_TRUE(screen.contains(QRect(rc.left, rc.top, rc.Width(), rc.Height())));
        if (c.bExact) {
            EXPECT_EQ(rc.TopLeft(), c.at);
        }
    }
}

TEST_F(DialogTest, ATemplateThatCannotBeBuiltShowsNothingAndReturnsMinusOne)
{
    const std::vector<BYTE> good = ProbeTemplate();
    const DlgTemplateInfo info = *ParseDialogTemplate(good);
    // The class number of the first button after its fixed part: a scroll bar instead.
    std::vector<BYTE> scrollBar = good;
    scrollBar.at(info.items.at(3).nOffset + 18 + 2) = 0x84;
    // A push button style this layer does not build (three-state check box).
    std::vector<BYTE> threeState = good;
    threeState.at(info.items.at(3).nOffset) = 0x05;
    // The five templates are: empty, one byte short, the fourth item's class changed, the fourth
    // item's style changed, and an up-down class this layer does not build. Each makes DoModal
    // return -1.
    const std::vector<BYTE> cases[] = {
        {}, std::vector<BYTE>(good.begin(), good.end() - 1), scrollBar, threeState, ProbeTemplate("msctls_trackbar32"),
    };
    for (const std::vector<BYTE>& bytes : cases) {
        CDialog dlg;
        dlg.InitModalIndirect(bytes);
        EXPECT_EQ(dlg.DoModal(), -1);
    }
    // None of the five templates put a dialog on the screen.
    EXPECT_TRUE(uitest::ShownDialogs().empty());
}

TEST_F(DialogTest, AnUnscriptedDialogOrAScriptThatMissesItsEndIsReportedAndCancelled)
{
    std::vector<CString> reported;
    // Replaces the failing handler with a collector. TearDown puts the failing one back.
    uitest::SetUnscriptedHandler([&](const CString& what) { reported.push_back(what); });
    CProbeDialog unscripted;
    // With no script queued, the dialog is reported and cancelled.
    EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
    CProbeDialog leftOpen;
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDC_A1));
    // The script ends with the dialog still open, so it is reported as still open and cancelled.
    // The A1 click is never read back, so m_nFirst stays -1.
    EXPECT_EQ(leftOpen.DoModal(), IDCANCEL);
    EXPECT_EQ(leftOpen.m_nFirst, -1);
    CProbeDialog endedEarly;
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK).Click(IDC_A1));
    // OK ends the dialog before the last step. The leftover step is reported, but the result stays
    // IDOK.
    EXPECT_EQ(endedEarly.DoModal(), IDOK);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NE(reported[0].Find("CProbeDialog"), -1);
    EXPECT_NE(reported[1].Find("still open"), -1);
    EXPECT_NE(reported[2].Find("ended before"), -1);
}

}  // namespace
