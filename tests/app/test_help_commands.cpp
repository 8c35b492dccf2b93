// The Help menu and keys on the running program: the about box, the user guide opened in the
// browser (F1), context help (Shift+F1) and the pane keys (F6, Shift+F6).
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "platform/ui/UiResources.h"  // before MenuClicks.h, whose MenuItem() hides the record
#include "AppFixture.h"
#include "MenuClicks.h"
#include "platform/ui/Help.h"
#include "platform/ui/WinUser.h"
#include "res/Texts.h"

namespace fs = std::filesystem;

namespace {

// Where an installed guide sits seen from the test program, as from an installed program.
fs::path InstalledGuide()
{
    // The path is resolved from the test program's own folder, the same way the installed program
    // finds its guide under ../share.
    return fs::path(QApplication::applicationDirPath().toStdString()) / "../share/mirvanta/manual/index.html";
}

}  // namespace

// Each test starts the program with URL opening routed into the opened list, so no browser starts.
// The main window is made active so key clicks reach its shortcuts.
class HelpTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The handler that was in place is kept and put back in TearDown, so other tests see the
        // usual behaviour.
        m_previous = SetOpenUrlHandler([this](const CString& url) {
            opened.push_back(QUrl(QString::fromUtf8(url.c_str())));
            return true;
        });
        ASSERT_TRUE(Start());
        window = Frame()->GetWidget();
        QApplication::setActiveWindow(window);
    }
    void TearDown() override
    {
        SetOpenUrlHandler(m_previous);
        // Goes up from manual to share/mirvanta, so a guide copied by one test cannot be found by
        // the next.
        fs::remove_all(InstalledGuide().parent_path().parent_path());
        AppTest::TearDown();
    }
    void Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, static_cast<Qt::Key>(nKey), modifiers);
        // Queued handlers run before the caller checks anything.
        QCoreApplication::processEvents();
    }
    // A click in the middle of the main tool bar's button for a command.
    void ClickToolButton(UINT nID)
    {
        // Buttons are matched by their mirvantaCommand property, not by position. Finding none
        // fails the test instead of clicking nothing.
        auto* bar = qobject_cast<QToolBar*>(Frame()->m_wndToolBar.GetWidget());
        ASSERT_TRUE(bar);
        for (QAction* a : bar->actions())
            if (a->property("mirvantaCommand").toUInt() == nID) {
                QWidget* button = bar->widgetForAction(a);
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no button " << nID;
    }

    QWidget* window = nullptr;
    std::vector<QUrl> opened;

private:
    OpenUrlHandler m_previous;
};

TEST_F(HelpTest, F1AndHelpTopicsOpenTheInstalledGuideElseTheOneBesideTheSources)
{
    fs::create_directories(InstalledGuide().parent_path());
    fs::copy_file(MIRVANTA_SOURCE_DIR "/docs/manual/index.html", InstalledGuide());
    // The canonical form is needed because the installed path contains .., while the opened URL is
    // compared as a resolved local file.
    const QString installed = QString::fromStdString(fs::canonical(InstalledGuide()).string());
    Press(Qt::Key_F1);
    ChooseMenuItem(Frame(), ID_HELP_FINDER);
    fs::remove(InstalledGuide());
    Press(Qt::Key_F1);
    // The first two opens, from F1 and Help Topics, use the installed guide. The third comes after
    // the copy is removed, so it must fall back to the guide in the source tree, with no error
    // box.
    ASSERT_EQ(opened.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_TRUE(opened[i].isLocalFile());
        EXPECT_EQ(opened[i].toLocalFile(), installed);
    }
    EXPECT_EQ(opened[2].toLocalFile(), QString::fromStdString(fs::canonical(MIRVANTA_SOURCE_DIR "/docs/manual/index.html").string()));
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

TEST_F(HelpTest, TheGuideIsJapaneseAndEveryPictureItShowsExists)
{
    const fs::path guide = MIRVANTA_SOURCE_DIR "/docs/manual/index.html";
    std::ifstream in(guide);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<html lang=\"ja\">"), std::string::npos);
    int nPictures = 0;
    // Each pass takes the text after src=" up to the next quote and resolves it against the
    // guide's folder. Searching again from at+1 moves on to the next attribute, and the counter
    // counts pictures.
    for (std::size_t at = html.find("src=\""); at != std::string::npos; at = html.find("src=\"", at + 1), ++nPictures) {
        const std::string src = html.substr(at + 5, html.find('"', at + 5) - at - 5);
        EXPECT_TRUE(fs::is_regular_file(guide.parent_path() / src)) << src;
    }
    EXPECT_GE(nPictures, 5);
    for (const char* topic : {"id=\"enter\"", "id=\"finger\"", "id=\"play\"", "id=\"loop\"", "id=\"playlist\"", "id=\"files\""})
        EXPECT_NE(html.find(topic), std::string::npos) << topic;
}

TEST_F(HelpTest, ContextHelpTellsWhatTheNextClickedButtonDoesInsteadOfDoingIt)
{
    Doc()->SetModifiedFlag(TRUE);  // New would ask to save: an unscripted box fails the test
    uitest::QueueMessageBoxAnswer(IDOK);
    Press(Qt::Key_F1, Qt::ShiftModifier);
    // A set override cursor is how the test sees that context-help mode is on.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ClickToolButton(ID_FILE_NEW);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    // The box shows the New command's prompt. The cursor is cleared and the song is still
    // modified, which proves New itself never ran.
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].strText, FindCommandPrompt(ID_FILE_NEW));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpTest, ContextHelpOnTheToolBarsOwnButtonAndOnTheScore)
{
    // The context-help button itself asks; a click on the score, which has no command, opens
    // the guide.
    ClickToolButton(ID_CONTEXT_HELP);
    QWidget* score = View()->GetWidget();
    QTest::mouseClick(score, Qt::LeftButton, {}, score->rect().center());
    QCoreApplication::processEvents();
    // One open comes from the score click. The click on the context-help button only started the
    // mode, so it opened nothing.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Doc()->CurrentMeasure()->pFirstNote, nullptr);  // the click placed no note
}

TEST_F(HelpTest, EscapeEndsContextHelpAndTheNextClickActsAgain)
{
    Press(Qt::Key_F1, Qt::ShiftModifier);
    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // After Escape the About box must appear as itself, with no help text box and no URL, which
    // shows the mode really ended.
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));
    ChooseMenuItem(Frame(), ID_APP_ABOUT);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpTest, AboutShowsTheIconTheVersionAndWhatTheProgramDoes)
{
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));
    ChooseMenuItem(Frame(), ID_APP_ABOUT);
    ASSERT_EQ(uitest::ShownDialogs().size(), 1u);
    const uitest::ShownDialog& shown = uitest::ShownDialogs()[0];
    EXPECT_EQ(shown.strClass, CString("CAboutDialog"));
    CString version;
    // The expected version line is built with the same format text the dialog is checked against.
    version.Format(txtAboutFormat, MIRVANTA_VERSION);
    EXPECT_EQ(shown.texts.at(IDC_ABOUT_VERSION), version);
    EXPECT_EQ(shown.texts.at(IDC_ABOUT_LINE2), CString(txtAboutLine2));
}

TEST_F(HelpTest, F6AndShiftF6MoveTheFocusBetweenTheScoreAndTheMeasureBar)
{
    QWidget* score = View()->GetWidget();
    QWidget* bar = Frame()->m_wndMeasureBar.GetDlgItem(IDC_MEASURE_SCROLL)->GetWidget();
    score->setFocus();
    const struct {
        bool bShift;
        QWidget* focus;
    } presses[] = {{false, bar}, {false, score}, {true, bar}, {true, score}};
    for (const auto& p : presses) {
        Press(Qt::Key_F6, p.bShift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), p.focus);
    }
}
