// The Edit menu on the running program: Undo and Redo between File and View, their keys, and their
// items grey when there is nothing to undo or redo and while a song plays.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QTest>

#include "res/Texts.h"
#include "tests/app/AppFixture.h"
#include "tests/view/ScoreInput.h"

namespace {

class EditMenuTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        QApplication::setActiveWindow(Frame()->GetWidget());
        uitest::GrabView(View());
    }
    QMenuBar* MenuBar() const { return static_cast<QMainWindow*>(Frame()->GetWidget())->menuBar(); }
    // The Edit menu's item for a command, with the states of the last idle update.
    QAction* Item(UINT nId)
    {
        Frame()->UpdateCommandUI();
        for (QAction* a : MenuBar()->actions().at(1)->menu()->actions())
            if (a->property("mirvantaCommand").toUInt() == nId) return a;
        return nullptr;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(Frame()->GetWidget(), key, modifiers); }
    int Notes() const { return Doc()->CountAllNotes(); }
    void PlaceNote(int nTick) { uitest::Click(*View(), uitest::RowPoint(nTick, 100)); }
};

}  // namespace

TEST_F(EditMenuTest, EditStandsBetweenFileAndViewWithUndoAndRedo)
{
    const QList<QAction*> titles = MenuBar()->actions();
    ASSERT_GE(titles.size(), 3);
    EXPECT_EQ(titles[0]->text(), QString::fromUtf8(txtMenuFile.Get()));
    EXPECT_EQ(titles[1]->text(), QString::fromUtf8(txtMenuEdit.Get()));
    EXPECT_EQ(titles[2]->text(), QString::fromUtf8(txtMenuView.Get()));
    ASSERT_NE(Item(ID_EDIT_UNDO), nullptr);
    ASSERT_NE(Item(ID_EDIT_REDO), nullptr);
    EXPECT_EQ(Item(ID_EDIT_UNDO)->text(), QString::fromUtf8(txtMenuEditUndo.Get()));
    EXPECT_EQ(Item(ID_EDIT_REDO)->text(), QString::fromUtf8(txtMenuEditRedo.Get()));
}

TEST_F(EditMenuTest, TheKeysUndoAndRedoWhatTheMouseDidAndTheItemsFollow)
{
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());
    PlaceNote(0);
    PlaceNote(72);
    ASSERT_EQ(Notes(), 2);
    EXPECT_TRUE(Item(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Notes(), 1);
    EXPECT_TRUE(Item(ID_EDIT_REDO)->isEnabled());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Notes(), 0);
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(Doc()->IsModified());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Notes(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Notes(), 2);
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());

    // Undone notes are gone from the score as well.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(uitest::GrabView(View()).pixel(uitest::RowPoint(80, 100)), Rgb(kNoteNatural));
    EXPECT_EQ(uitest::GrabView(View()).pixel(uitest::RowPoint(8, 100)), Rgb(kNoteNatural));
}

TEST_F(EditMenuTest, NothingIsUndoneWhileASongPlays)
{
    PlaceNote(0);
    uitest::QueueMessageBoxAnswer(IDYES);  // notes without fingering do not stop this test
    Command(ID_PLAY);
    if (uitest::PendingAnswers() == 1) uitest::Reset();
    ASSERT_EQ(Doc()->Transport().IsPlaying(), 1);
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Notes(), 1);
    Command(ID_STOP);
    EXPECT_TRUE(Item(ID_EDIT_UNDO)->isEnabled());
}

TEST_F(EditMenuTest, ANewSongStartsWithNothingToUndo)
{
    PlaceNote(0);
    uitest::QueueMessageBoxAnswer(IDNO);  // do not save the changed song
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Notes(), 0);
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());
}
