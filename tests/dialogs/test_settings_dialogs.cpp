// The song-settings commands on a real view: each opens its dialog, which the script answers on
// the real widgets, and the song changes (or does not) as one step of the history.
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <cstdlib>
#include <functional>

#include "dialogs/AboutDialog.h"
#include "playback/MidiTrack.h"
#include "res/Texts.h"
#include "tests/document/SongBytes.h"
#include "tests/platform/ui/DialogProbe.h"
#include "tests/playback/CaptureOutput.h"
#include "tests/view/ViewFixture.h"

namespace {

using Script = uitest::DialogScript;

// Looks up control nID and casts its widget with qobject_cast, which gives null for any widget
// that is not a QComboBox; every caller uses the result directly, so nID must name one of the
// dialog's drop-down lists.
QComboBox* ListOf(CDialog& dlg, int nID)
{
    return qobject_cast<QComboBox*>(dlg.GetDlgItem(nID)->GetWidget());
}

// currentIndex is -1 when no entry is selected; several tests below expect -1 when the dialog
// opens on a song value that none of its entries can show.
int SelectedEntry(CDialog& dlg, int nID)
{
    return ListOf(dlg, nID)->currentIndex();
}

// sendEvent delivers both events synchronously, so the target has handled the press and the
// release before PressKey returns; no modifiers are held.
void PressKey(QWidget* target, int nKey)
{
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Drops list nID down with a click and picks entry nIndex from it with the keyboard.
Script& Choose(Script& s, int nID, int nIndex)
{
    // The click drops the list down, and the inspected step then drives its popup: Home moves to
    // entry 0, each Down moves one entry, and Return commits. For nIndex 2 that is Home, Down,
    // Down, Return. The script is returned so that further steps can be chained.
    return s.Click(nID).Inspect([nID, nIndex](CDialog& d) {
        QAbstractItemView* popup = ListOf(d, nID)->view();
        // ASSERT_TRUE inside the lambda returns only from the lambda, so no keys are sent to a
        // popup that never opened.
        ASSERT_TRUE(popup->isVisible()) << "list " << nID << " did not drop down";
        PressKey(popup, Qt::Key_Home);
        for (int i = 0; i < nIndex; ++i) PressKey(popup, Qt::Key_Down);
        PressKey(popup, Qt::Key_Return);
        // Return must close the popup and leave the highlighted entry as the list's current one;
        // both are checked so that a popup left open cannot pass.
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(SelectedEntry(d, nID), nIndex);
    });
}

// A whole script for the common case: choose one entry, then confirm with OK.
Script Chosen(int nID, int nIndex)
{
    Script s;
    Choose(s, nID, nIndex).Click(IDOK);
    return s;
}

// Two 3/4 measures of open-string quarters, the second in two sharps.
const char* kTwoMeasures =
    "measure 3/4\n"
    "note 64 start=0 dur=72 y=110\nnote 59 start=72 dur=72 y=140\nnote 55 start=144 dur=72 y=160\n"
    "measure 3/4 key=2\n"
    "note 50 start=0 dur=72 y=190\nnote 45 start=72 dur=72 y=220\nnote 40 start=144 dur=72 y=250\n";

}  // namespace

// Each test gets a document shown in a real view inside a MeasureBarFrame, and the scripted dialog
// layer is armed before the test body runs.
class SettingsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Output is switched to the capture before the view exists; the playback tests later read
        // what was sent through CaptureLog.
        UseCaptureOutput();
        pView = CreateFramedView(frame);
        ASSERT_TRUE(pView);
        // Any dialog or message box that opens without a queued script or answer is reported as a
        // test failure, so each test must queue one for everything its command shows.
        uitest::SetUnscriptedHandler([](const CString& what) { ADD_FAILURE() << "unscripted " << what.c_str(); });
    }
    // The song as loaded: unmodified, with nothing to undo.
    void Load(const std::string& text)
    {
        LoadSong(text);
        doc.SetModifiedFlag(FALSE);
        doc.ResetHistory();
    }
    // The song's bytes before a command; the fingering then counts as compiled (reading the
    // bytes clears it), so the command's effect on it shows.
    Bytes Before()
    {
        // The bytes are read first and the flag is cleared after, so a later IsFingeringStale of 1
        // can only come from the command; tests compare it against 0 or 1.
        Bytes bytes = Store(doc);
        doc.Transport().SetFingeringStale(false);
        return bytes;
    }
    // The command as a menu item or a bar button sends it.
    void Command(UINT nID) { frame.SendMessage(WM_COMMAND, nID, 0); }
    // One undo step takes the song back to before, and there is no other.
    void ExpectOneUndoStepBackTo(const Bytes& before)
    {
        // The last check proves that the command recorded exactly one step: after undoing it the
        // song matches the bytes taken before, and nothing remains to undo.
        ASSERT_TRUE(doc.CanUndo());
        doc.Undo();
        EXPECT_EQ(Store(doc), before);
        EXPECT_FALSE(doc.CanUndo());
    }
    // Advances the virtual clock one millisecond at a time and delivers posted messages after each
    // tick, so timer-driven playback handles every millisecond; PlayFor(200) runs 200 such steps.
    void PlayFor(int nMs)
    {
        for (int ms = 0; ms < nMs; ++ms) {
            mm::AdvanceVirtualClock(1);
            DeliverPosted();
        }
    }

    MeasureBarFrame frame;
    // Set in SetUp from CreateFramedView; each test may rely on it being non-null because SetUp
    // asserts this.
    CMirvantaView* pView = nullptr;
};

// Every settings dialog, after a change made inside it, is cancelled both with Escape and with the
// Cancel button; neither the song, the flags, the history nor the global octave shift may move.
TEST_F(SettingsTest, CancellingAnyDialogChangesNothing)
{
    const struct {
        UINT nCommand;
        // Each lambda only adds steps to the script; the cancelling step is appended after it in
        // the loop.
        std::function<void(Script&)> edit;  // changes made in the dialog before Cancel
    } cases[] = {
        {ID_TUNING, [](Script& s) { Choose(s, IDC_TUNING_LIST1 + 5, 6); }},
        {ID_KEY_SIGNATURE, [](Script& s) { Choose(s, IDC_KEY_LIST, 3); }},
        {ID_TIME_SIGNATURE, [](Script& s) { Choose(s, IDC_METER_LIST, 14); }},
        {ID_TEMPO, [](Script& s) { s.Type(IDC_NUMBER_VALUE, "200"); }},
        {ID_INSTRUMENT, [](Script& s) { Choose(s, IDC_INSTRUMENT_LIST, 40).Click(IDC_OCTAVE_DOWN); }},
        {ID_CAPO, [](Script& s) { Choose(s, IDC_CAPO_LIST, 5); }},
        {ID_HAND_POSITION, [](Script& s) { s.Type(IDC_NUMBER_VALUE, "7"); }},
    };
    Load("measure 4/4\n");
    for (const auto& c : cases) {
        // Both ways of cancelling are run for each command: Escape from the keyboard and a click
        // on IDCANCEL.
        for (bool bByKey : {false, true}) {
            SCOPED_TRACE(c.nCommand);
            // Before is taken anew for each run, which also clears the fingering flag, so each run
            // is checked on its own.
            const Bytes before = Before();
            Script s;
            c.edit(s);
            if (bByKey) s.Key(Qt::Key_Escape);
            else s.Click(IDCANCEL);
            uitest::QueueDialogScript(std::move(s));
            Command(c.nCommand);
            // Compared with 0 because Before cleared it; a cancelled dialog must not mark the
            // fingering for recompiling.
            EXPECT_EQ(doc.Transport().IsFingeringStale(), 0);
            EXPECT_EQ(Store(doc), before);
            // The instrument case clicks octave down before cancelling, and the shift is a global,
            // so a cancel that leaked the click would show here and in later tests.
            EXPECT_EQ(g_nOctaveShift, 0);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_FALSE(doc.CanUndo());
        }
    }
    // Over all fourteen runs (seven commands, two ways each) no message box may appear.
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

// For each dialog: its class, a real caption, the entry count of each list, no empty entries, and
// no static control left with a one-character placeholder.
TEST_F(SettingsTest, EveryDialogShowsItsTextsAndEntries)
{
    const struct {
        UINT nCommand;
        const char* pszClass;
        std::vector<std::pair<int, int>> lists;  // list, number of entries
    } cases[] = {
        {ID_TUNING, "CTuningDialog", {{213, 9}, {214, 9}, {215, 9}, {216, 9}, {217, 9}, {218, 9}}},
        {ID_KEY_SIGNATURE, "CKeySignatureDialog", {{IDC_KEY_LIST, 15}}},
        {ID_TIME_SIGNATURE, "CTimeSignatureDialog", {{IDC_METER_LIST, 21}}},
        {ID_TEMPO, "CNumberInputDialog", {}},
        {ID_INSTRUMENT, "CInstrumentDialog", {{IDC_INSTRUMENT_LIST, 128}}},
        {ID_CAPO, "CCapoDialog", {{IDC_CAPO_LIST, 13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszClass);
        // Clears the dialogs recorded by earlier loop passes, so ShownDialogs()[0] is the one this
        // command opened.
        uitest::Reset();
        uitest::QueueDialogScript(Script()
                                      .Inspect([&c](CDialog& d) {
                                          for (const auto& [nID, nCount] : c.lists) {
                                              QComboBox* list = ListOf(d, nID);
                                              // ASSERT stops this lambda before itemText is read
                                              // past the end when the count is wrong.
                                              ASSERT_EQ(list->count(), nCount) << nID;
                                              for (int i = 0; i < nCount; ++i) EXPECT_FALSE(list->itemText(i).isEmpty());
                                          }
                                      })
                                      .Click(IDCANCEL));
        Command(c.nCommand);
        ASSERT_EQ(uitest::ShownDialogs().size(), 1u);
        const uitest::ShownDialog& shown = uitest::ShownDialogs()[0];
        EXPECT_EQ(shown.strClass, CString(c.pszClass));
        EXPECT_GT(shown.strCaption.GetLength(), 1);
        for (const auto& [nID, text] : shown.texts) {
            // Edit fields and lists hold whatever the song supplies and the spin control has no
            // text of its own, so only the remaining controls must carry a text longer than one
            // character.
            const bool bEntry = nID == IDC_NUMBER_VALUE || std::any_of(c.lists.begin(), c.lists.end(), [nID = nID](auto l) { return l.first == nID; });
            if (!bEntry && nID != IDC_NUMBER_SPIN) {
                EXPECT_GT(text.GetLength(), 1) << "control " << nID << " keeps its placeholder";
            }
        }
    }
}

// The instrument list has 128 entries; three are checked by name at 0, 24 and 127, and all 128
// must differ from one another.
TEST_F(SettingsTest, TheInstrumentListNamesTheGeneralMidiProgramsInOrder)
{
    uitest::QueueDialogScript(Script()
                                  .Inspect([](CDialog& d) {
                                      QComboBox* list = ListOf(d, IDC_INSTRUMENT_LIST);
                                      EXPECT_EQ(list->itemText(0), QString::fromUtf8("アコースティック ピアノ"));
                                      EXPECT_EQ(list->itemText(24), QString::fromUtf8("ナイロン弦ギター"));
                                      EXPECT_EQ(list->itemText(127), QString::fromUtf8("銃声"));
                                      QStringList names;
                                      for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
                                      // If any two names were equal, removeDuplicates would leave
                                      // fewer than 128.
                                      names.removeDuplicates();
                                      EXPECT_EQ(names.size(), 128);
                                  })
                                  .Click(IDCANCEL));
    Command(ID_INSTRUMENT);
}

// With no capo the list opens at entry 0, and OK on the same value leaves the song untouched; a
// real change is one undo step, and confirming the same value again adds none.
TEST_F(SettingsTest, TheCapoIsOneUndoStepAndConfirmingTheSameCapoChangesNothing)
{
    Load(kTwoMeasures);
    const Bytes before = Before();
    uitest::QueueDialogScript(Script()
                                  .Inspect([](CDialog& d) { EXPECT_EQ(SelectedEntry(d, IDC_CAPO_LIST), 0); })
                                  .Click(IDOK));
    Command(ID_CAPO);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 0);

    // Entry 12 sets capo 12, as the list's index is the capo value in this test.
    uitest::QueueDialogScript(Chosen(IDC_CAPO_LIST, 12));
    Command(ID_CAPO);
    EXPECT_EQ(doc.m_nCapo, 12);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);

    // Reopening shows 12 selected; OK here must add no history step, which the two undos below
    // prove.
    uitest::QueueDialogScript(Script()
                                  .Inspect([](CDialog& d) { EXPECT_EQ(SelectedEntry(d, IDC_CAPO_LIST), 12); })
                                  .Click(IDOK));
    Command(ID_CAPO);
    uitest::QueueDialogScript(Chosen(IDC_CAPO_LIST, 0));  // no capo
    Command(ID_CAPO);
    EXPECT_EQ(doc.m_nCapo, 0);
    // The first Undo reverses the change to 0, and ExpectOneUndoStepBackTo reverses the change to
    // 12 and finds nothing left, so the OK on the same 12 added no step.
    doc.Undo();
    EXPECT_EQ(doc.m_nCapo, 12);
    ExpectOneUndoStepBackTo(before);
    // After undoing back to the loaded song the document no longer reports itself modified.
    EXPECT_FALSE(doc.IsModified());
}

// Opening the capo dialog stops a running song before the dialog is shown, and a cancel does not
// start it again.
TEST_F(SettingsTest, OpeningTheCapoDuringPlaybackStopsTheSongEvenOnCancel)
{
    Load(kTwoMeasures);
    pView->OnPlay();
    PlayFor(200);
    ASSERT_TRUE(doc.Transport().Player().IsRunning());
    uitest::QueueDialogScript(Script()
                                  .Inspect([this](CDialog&) { EXPECT_FALSE(doc.Transport().Player().IsRunning()); })
                                  .Click(IDCANCEL));
    Command(ID_CAPO);
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
    // A further 100 ms of clock must not restart playback.
    PlayFor(100);
    EXPECT_FALSE(doc.Transport().Player().IsRunning());
}

// The view is grabbed after play and pause; a capo of 2 must change the picture, and going back to
// no capo must give exactly the first picture again.
TEST_F(SettingsTest, TheCapoBarShowsOnTheGuitarOnlyWithACapo)
{
    Load(kTwoMeasures);
    pView->OnPlay();
    pView->OnPause();
    const QImage noCapo = uitest::GrabView(pView);
    uitest::QueueDialogScript(Chosen(IDC_CAPO_LIST, 2));
    Command(ID_CAPO);
    const QImage capo = uitest::GrabView(pView);
    EXPECT_FALSE(capo == noCapo);
    uitest::QueueDialogScript(Chosen(IDC_CAPO_LIST, 0));
    Command(ID_CAPO);
    EXPECT_TRUE(uitest::GrabView(pView) == noCapo);
}

// Each measure signature maps to its list entry, for example 4/4 to 6 and 6/8 to 14; signatures
// without an entry, such as 5/2 or 3/16, open with no selection.
TEST_F(SettingsTest, TheTimeSignatureListOpensAtTheMeasuresSignature)
{
    const struct {
        const char* sig;
        int nIndex;
    } cases[] = {
        {"4/4", 6}, {"6/8", 14}, {"1/4", 3}, {"5/2", -1}, {"1/8", 9}, {"2/2", 1}, {"3/2", 2},
        {"7/4", -1}, {"12/8", 20}, {"13/8", -1}, {"3/16", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        Load(std::string("measure ") + c.sig + "\n");
        uitest::QueueDialogScript(Script()
                                      .Inspect([&c](CDialog& d) { EXPECT_EQ(SelectedEntry(d, IDC_METER_LIST), c.nIndex); })
                                      .Click(IDCANCEL));
        Command(ID_TIME_SIGNATURE);
    }
}

// A song value that no entry shows (capo 15, program 200, 5/2 or key 9) leaves the list
// unselected; OK then keeps the song byte for byte, and only an actual choice replaces the value.
TEST_F(SettingsTest, AValueTheListCannotShowIsKeptUnlessTheUserChoosesAnother)
{
    const struct {
        const char* song;
        UINT nCommand;
        int nList;
    } cases[] = {
        {"capo 15\nmeasure 4/4\n", ID_CAPO, IDC_CAPO_LIST},
        {"program 200\nmeasure 4/4\n", ID_INSTRUMENT, IDC_INSTRUMENT_LIST},
        {"measure 5/2\n", ID_TIME_SIGNATURE, IDC_METER_LIST},
        {"measure 4/4 key=9\n", ID_KEY_SIGNATURE, IDC_KEY_LIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song);
        Load(c.song);
        const Bytes before = Before();
        uitest::QueueDialogScript(Script()
                                      .Inspect([&c](CDialog& d) { EXPECT_EQ(SelectedEntry(d, c.nList), -1); })
                                      .Click(IDOK));
        Command(c.nCommand);
        EXPECT_EQ(Store(doc), before);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.CanUndo());
        // Chosen, an entry replaces it.
        uitest::QueueDialogScript(Chosen(c.nList, 1));
        Command(c.nCommand);
        // Entry 1 never equals any of the unshowable values, so the bytes must differ.
        EXPECT_NE(Store(doc), before);
    }
}

// The second, empty measure is made current and given a note length first, so that its reset to
// zero by the time-signature change can be seen.
TEST_F(SettingsTest, AnEmptyMeasureTakesTheChosenTimeSignatureAndTheNoteLengthStartsAgain)
{
    Load("measure 4/4\nmeasure 4/4\n");
    doc.SetCurrentMeasure(doc.m_pFirstMeasure->pNext);
    // Sent to the view, not the frame, to set an eighth as the note length before the change.
    pView->SendMessage(WM_COMMAND, ID_LENGTH_8, 0);
    ASSERT_NE(doc.NoteLength(), 0);
    const Bytes before = Before();
    // Entry 14 is 6/8, matching the time-signature opening table above.
    uitest::QueueDialogScript(Chosen(IDC_METER_LIST, 14));
    Command(ID_TIME_SIGNATURE);
    const Measure* m = doc.CurrentMeasure();
    EXPECT_EQ(m->nBeats, 6);
    EXPECT_EQ(m->nBeatUnit, 8);
    EXPECT_EQ(doc.m_pFirstMeasure->nBeats, 4);  // the other measure keeps its own
    // The note length, the running length sum and the triplet flag all restart at zero in the
    // changed measure.
    EXPECT_EQ(doc.NoteLength(), 0);
    EXPECT_EQ(doc.LengthSum(), 0);
    EXPECT_EQ(doc.IsTriplet(), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
    ExpectOneUndoStepBackTo(before);
}

// A measure that already has notes refuses both signature commands with a warning box and opens no
// dialog; the loop runs them one after the other on a freshly loaded song.
TEST_F(SettingsTest, AMeasureWithNotesKeepsItsSignaturesAndOnlyAWarningShows)
{
    for (UINT nCommand : {ID_TIME_SIGNATURE, ID_KEY_SIGNATURE}) {
        SCOPED_TRACE(nCommand);
        uitest::Reset();
        Load(kTwoMeasures);
        // Store rather than Before, as this test does not look at the fingering flag.
        const Bytes before = Store(doc);
        uitest::QueueMessageBoxAnswer(IDOK);
        Command(nCommand);  // a dialog would be unscripted and fail the test
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        const MessageBoxRequest& box = uitest::ShownMessageBoxes()[0];
        EXPECT_EQ(box.nType & MB_ICONMASK, MB_ICONWARNING);
        // The warning carries a caption of its own, unlike the hand-position report, which uses
        // the application caption.
        EXPECT_NE(box.strCaption, CString(txtAppCaption));
        EXPECT_TRUE(uitest::ShownDialogs().empty());
        EXPECT_EQ(Store(doc), before);
        EXPECT_FALSE(doc.CanUndo());
    }
}

// The key list runs none at 0, one to seven sharps at 1 to 7, and one to seven flats at 8 to 14
// (key=-3 opens at 10, key=-7 at 14); key=9 opens unselected.
TEST_F(SettingsTest, TheKeySignatureListOpensAtTheMeasuresKeyAndAppliesToThatMeasureOnly)
{
    const struct {
        const char* key;
        int nIndex;
    } cases[] = {{"", 0}, {" key=-3", 10}, {" key=7", 7}, {" key=-7", 14}, {" key=1", 1}, {" key=9", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The second measure has one flat, so any change that reached past the first measure would
        // show in it.
        Load(std::string("measure 4/4") + c.key + "\nmeasure 4/4 key=-1\n");
        const Bytes before = Before();
        // The inspection comes before the choice in the script, so it sees the list as opened, not
        // as changed.
        uitest::QueueDialogScript(Choose(Script().Inspect([&c](CDialog& d) { EXPECT_EQ(SelectedEntry(d, IDC_KEY_LIST), c.nIndex); }),
                                         IDC_KEY_LIST, 2)
                                      .Click(IDOK));
        Command(ID_KEY_SIGNATURE);
        // Entry 2 becomes type 1 with count 2, two sharps; the second measure keeps type -1 with
        // count 1.
        EXPECT_EQ(doc.m_pFirstMeasure->nKeyType, 1);
        EXPECT_EQ(doc.m_pFirstMeasure->nKeyCount, 2);
        EXPECT_EQ(doc.m_pFirstMeasure->pNext->nKeyType, -1);
        EXPECT_EQ(doc.m_pFirstMeasure->pNext->nKeyCount, 1);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
        ExpectOneUndoStepBackTo(before);
    }
    // Choosing entry 0 clears the key to type 0 and count 0.
    Load("measure 4/4 key=2\n");
    uitest::QueueDialogScript(Chosen(IDC_KEY_LIST, 0));
    Command(ID_KEY_SIGNATURE);
    EXPECT_EQ(doc.m_pFirstMeasure->nKeyType, 0);
    EXPECT_EQ(doc.m_pFirstMeasure->nKeyCount, 0);
}

// Each string's list covers four semitones above and below its standard pitch, nine entries with
// the pitch falling as the index rises: 64 on string 1 opens at 4, 68 at 0, 55 on string 2 at 8;
// pitches further out, such as 71 or 35, open unselected and OK keeps them.
TEST_F(SettingsTest, TheTuningListsOpenAtEachStringsPitchAndOkWritesTheChoice)
{
    const struct {
        const char* why;
        const char* tuning;
        int nOpensAt[6];
        int nAfterOk[6];
    } cases[] = {
        {"standard", "64 59 55 50 45 40", {4, 4, 4, 4, 4, 4}, {64, 59, 55, 50, 45, 40}},
        {"drop D", "64 59 55 50 45 38", {4, 4, 4, 4, 4, 6}, {64, 59, 55, 50, 45, 38}},
        {"the ends of the range", "68 55 55 50 45 40", {0, 8, 4, 4, 4, 4}, {68, 55, 55, 50, 45, 40}},
        {"beyond them, from a song file, kept", "71 59 55 50 45 35", {-1, 4, 4, 4, 4, -1}, {71, 59, 55, 50, 45, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Load(std::string("tuning ") + c.tuning + "\nmeasure 4/4\n");
        int nTuning[6];
        // A copy of the loaded tuning, to decide below whether OK changed anything.
        std::copy(std::begin(doc.m_nTuning), std::end(doc.m_nTuning), nTuning);
        const Bytes before = Before();
        uitest::QueueDialogScript(Script()
                                      .Inspect([&c](CDialog& d) {
                                          for (int i = 0; i < 6; ++i) EXPECT_EQ(SelectedEntry(d, IDC_TUNING_LIST1 + i), c.nOpensAt[i]) << "string " << i + 1;
                                      })
                                      .Click(IDOK));
        Command(ID_TUNING);
        // OK writes the six list values, or, for an unselected list, the pitch the song already
        // had.
        EXPECT_TRUE(std::equal(std::begin(c.nAfterOk), std::end(c.nAfterOk), doc.m_nTuning));
        EXPECT_TRUE(doc.IsModified());  // even when nothing changed
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
        // A step that changed nothing is none to undo.
        if (!std::equal(std::begin(c.nAfterOk), std::end(c.nAfterOk), nTuning)) ExpectOneUndoStepBackTo(before);
        else EXPECT_FALSE(doc.CanUndo());
    }
}

// Drop D is reached by keyboard on the sixth string: the list stands on entry 4, E2, and two Down
// presses move to entry 6, D2.
TEST_F(SettingsTest, DropDIsChosenFromTheSixthStringsList)
{
    Load(kTwoMeasures);
    uitest::QueueDialogScript(Script()
                                  .Inspect([](CDialog& d) {
                                      QComboBox* sixth = ListOf(d, IDC_TUNING_LIST1 + 5);
                                      EXPECT_EQ(sixth->itemText(4), QString::fromUtf8("E2（標準）"));
                                      EXPECT_EQ(sixth->itemText(6), QString::fromUtf8("D2（-2）"));
                                      EXPECT_EQ(sixth->itemText(0), QString::fromUtf8("G♯2（+4）"));
                                      EXPECT_EQ(TextOf(d, IDC_TUNING_LABEL1 + 5), CString("6弦"));
                                  })
                                  .Click(IDC_TUNING_LIST1 + 5)
                                  .Inspect([](CDialog& d) {
                                      QAbstractItemView* popup = ListOf(d, IDC_TUNING_LIST1 + 5)->view();
                                      // Home is not pressed here, so the moves start from the
                                      // opened entry 4 and end on 6.
                                      PressKey(popup, Qt::Key_Down);
                                      PressKey(popup, Qt::Key_Down);
                                      PressKey(popup, Qt::Key_Return);
                                  })
                                  .Key(Qt::Key_Return));
    Command(ID_TUNING);
    // 38 is two semitones below 40; the fifth string stays at 45.
    EXPECT_EQ(doc.m_nTuning[5], 38);
    EXPECT_EQ(doc.m_nTuning[4], 45);
}

// Typed tempos from 10 to 300 are applied; anything outside is refused by a warning after the
// dialog has closed, and the tempo stays 120; either way the modified flag is not set.
TEST_F(SettingsTest, TheTempoIsCheckedAfterTheDialogAndLeavesTheModifiedFlag)
{
    const struct {
        const char* typed;
        int nTempo;  // afterwards; 120 when refused
        bool bRefused;
    } cases[] = {{"10", 10, false}, {"300", 300, false}, {"9", 120, true}, {"301", 120, true}, {"-5", 120, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        uitest::Reset();
        Load("measure 4/4\n");
        // The start tempo is fixed at 120 and the history cleared again, so the dialog shows 120
        // and only the command's step can be undone.
        doc.Transport().Player().SetTempo(120);
        doc.ResetHistory();
        const Bytes before = Before();
        // The answer is queued before the command, as the refusal box appears after the dialog
        // closes.
        if (c.bRefused) uitest::QueueMessageBoxAnswer(IDOK);
        uitest::QueueDialogScript(Script()
                                      .Inspect([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_NUMBER_VALUE), CString("120")); })
                                      .Type(IDC_NUMBER_VALUE, c.typed)
                                      .Key(Qt::Key_Return));
        Command(ID_TEMPO);
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 0);
        EXPECT_EQ(doc.Transport().Player().Tempo(), c.nTempo);
        EXPECT_EQ(uitest::ShownDialogs().size(), 1u);  // a refusal does not open it again
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), c.bRefused ? 1u : 0u);
        if (c.bRefused) {
            EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_ICONMASK, MB_ICONWARNING);
            EXPECT_FALSE(doc.CanUndo());
        } else {
            ExpectOneUndoStepBackTo(before);
            // Undoing an accepted tempo brings back 120.
            EXPECT_EQ(doc.Transport().Player().Tempo(), 120);
        }
        EXPECT_FALSE(doc.IsModified());
    }
}

// A non-number is refused while the dialog is still up: a message box shows, the dialog stays
// modal with focus and text kept in the field, and a second OK with 90 is accepted.
TEST_F(SettingsTest, ANonNumberIsRefusedInTheDialogWhichStaysOpen)
{
    Load("measure 4/4\n");
    uitest::QueueMessageBoxAnswer(IDOK);
    uitest::QueueDialogScript(Script()
                                  .Type(IDC_NUMBER_VALUE, "fast")
                                  .Click(IDOK)
                                  .Inspect([](CDialog& d) {
                                      // ContinueModal still true after OK shows that the refusal
                                      // did not close the dialog.
                                      EXPECT_TRUE(d.ContinueModal());
                                      EXPECT_EQ(FocusedId(d), IDC_NUMBER_VALUE);
                                      EXPECT_EQ(TextOf(d, IDC_NUMBER_VALUE), CString("fast"));
                                  })
                                  .Type(IDC_NUMBER_VALUE, "90")
                                  .Click(IDOK));
    Command(ID_TEMPO);
    EXPECT_EQ(doc.Transport().Player().Tempo(), 90);
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 1u);
}

// The spin wraps at the ends of each command's range: tempo 300 up gives 10 and 10 down gives 300,
// while 150 up is simply 151; hand position 19 up gives 1 and 1 down gives 19.
TEST_F(SettingsTest, TheUpDownRunsRoundTheRangeOfEachMode)
{
    const struct {
        UINT nCommand;
        const char* start;
        bool bUp;
        int nValue;
    } cases[] = {
        {ID_TEMPO, "300", true, 10}, {ID_TEMPO, "10", false, 300}, {ID_TEMPO, "150", true, 151},
        {ID_HAND_POSITION, "19", true, 1}, {ID_HAND_POSITION, "1", false, 19},
    };
    Load("measure 4/4\nnote 64 start=0 dur=72 y=110\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        uitest::Reset();
        // The hand position command always reports in a message box, so its answer is queued.
        if (c.nCommand == ID_HAND_POSITION) uitest::QueueMessageBoxAnswer(IDOK);  // its report
        uitest::QueueDialogScript(Script().Type(IDC_NUMBER_VALUE, c.start).ClickUpDown(IDC_NUMBER_SPIN, c.bUp).Click(IDOK));
        Command(c.nCommand);
        if (c.nCommand == ID_TEMPO) EXPECT_EQ(doc.Transport().Player().Tempo(), c.nValue);
        else EXPECT_EQ(doc.m_pFirstMeasure->pFirstNote->nPosition, c.nValue);
    }
}

// A valid position from 1 to 19 is written to every note of the current measure and reported; an
// empty measure or a value of 0 or 20 changes nothing but still gives an information box.
TEST_F(SettingsTest, TheHandPositionGoesToEveryNoteOfTheMeasureAndIsReported)
{
    const struct {
        const char* why;
        const char* song;
        const char* typed;
        const char* reportHas;  // in the report
        bool bChanged;
    } cases[] = {
        {"three notes", kTwoMeasures, "5", "5", true},
        {"the highest", kTwoMeasures, "19", "19", true},
        {"an empty measure", "measure 4/4\nmeasure 4/4\nnote 64 start=0 dur=72 y=110\n", "5", nullptr, false},
        {"0 is out of range", kTwoMeasures, "0", nullptr, false},
        {"20 is out of range", kTwoMeasures, "20", nullptr, false},
    };
    // Reports are kept in case order so the messages can be compared after the loop.
    std::vector<CString> reports;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        uitest::Reset();
        Load(c.song);
        const Bytes before = Before();
        uitest::QueueMessageBoxAnswer(IDOK);
        uitest::QueueDialogScript(Script()
                                      .Inspect([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_NUMBER_VALUE), CString("1")); })
                                      .Type(IDC_NUMBER_VALUE, c.typed)
                                      .Click(IDOK));
        Command(ID_HAND_POSITION);
        EXPECT_EQ(doc.Transport().IsFingeringStale(), c.bChanged ? 1 : 0);  // the engine places notes by their hand position
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        const MessageBoxRequest& box = uitest::ShownMessageBoxes()[0];
        EXPECT_EQ(box.nType & MB_ICONMASK, MB_ICONINFORMATION);
        EXPECT_EQ(box.strCaption, CString(txtAppCaption));
        reports.push_back(box.strText);
        if (c.reportHas) {
            EXPECT_GE(box.strText.Find(c.reportHas), 0) << box.strText.c_str();
        }
        int nNotes = 0;
        // Every note of the first measure gets the typed value when changed, and stays -1
        // otherwise; atoi turns "5" into 5.
        for (const Note* n = doc.m_pFirstMeasure->pFirstNote; n; n = n->pNext, ++nNotes)
            EXPECT_EQ(n->nPosition, c.bChanged ? std::atoi(c.typed) : -1);
        EXPECT_EQ(doc.m_pFirstMeasure->pNext->pFirstNote->nPosition, -1);  // only the current measure
        if (c.bChanged) {
            EXPECT_EQ(nNotes, 3);
            EXPECT_TRUE(doc.IsModified());
            ExpectOneUndoStepBackTo(before);
        } else {
            EXPECT_EQ(Store(doc), before);
            EXPECT_FALSE(doc.CanUndo());
        }
    }
    // Three different messages: set, no notes, out of range.
    EXPECT_NE(reports[0], reports[2]);
    EXPECT_NE(reports[2], reports[3]);
    EXPECT_EQ(reports[3], reports[4]);
    EXPECT_NE(reports[0], reports[3]);
}

// The dialog opens on the song's program and octave button; OK applies the choices, and the song
// is marked and gets one undo step only when the program or shift really changed.
TEST_F(SettingsTest, TheInstrumentAndOctaveAreSetAndMarkTheSongWhenChanged)
{
    const struct {
        int nProgram, nShift;  // before
        int nOpensAtOctave;
        // nOpensAtOctave indexes the none, up, down buttons below, with -1 meaning none is
        // checked.
        int nChooseProgram, nClickOctave;  // 0: no click
        int nAfterProgram, nAfterShift;
    } cases[] = {
        {24, -1, 2, 0, IDC_OCTAVE_NONE, 0, 0},
        {24, 0, 0, 127, IDC_OCTAVE_UP, 127, 1},
        {5, 1, 1, 24, IDC_OCTAVE_DOWN, 24, -1},
        {24, 3, -1, 24, 0, 24, 3},  // an unknown shift checks no button and stays
    };
    for (const auto& c : cases) {
        // A trace tag only: program 24 with shift -1 gives 239.
        SCOPED_TRACE(c.nProgram * 10 + c.nShift);
        Load("program " + std::to_string(c.nProgram) + "\noctave " + std::to_string(c.nShift) + "\nmeasure 4/4\n");
        const Bytes before = Before();
        Script s;
        s.Inspect([&c](CDialog& d) {
            EXPECT_EQ(SelectedEntry(d, IDC_INSTRUMENT_LIST), c.nProgram);
            const int buttons[] = {IDC_OCTAVE_NONE, IDC_OCTAVE_UP, IDC_OCTAVE_DOWN};
            for (int i = 0; i < 3; ++i) EXPECT_EQ(Checked(d, buttons[i]), i == c.nOpensAtOctave) << i;
        });
        Choose(s, IDC_INSTRUMENT_LIST, c.nChooseProgram);
        // A zero in nClickOctave leaves the buttons as opened, as in the shift-3 case.
        if (c.nClickOctave) s.Click(c.nClickOctave);
        s.Click(IDOK);
        uitest::QueueDialogScript(std::move(s));
        Command(ID_INSTRUMENT);
        EXPECT_EQ(doc.Transport().IsFingeringStale(), 0);
        EXPECT_EQ(doc.m_nProgram, c.nAfterProgram);
        EXPECT_EQ(g_nOctaveShift, c.nAfterShift);
        EXPECT_EQ(doc.IsModified(), c.nAfterProgram != c.nProgram || c.nAfterShift != c.nShift);  // the file keeps both
        if (c.nAfterProgram == c.nProgram && c.nAfterShift == c.nShift) {
            EXPECT_FALSE(doc.CanUndo());
            continue;
        }
        ExpectOneUndoStepBackTo(before);
        EXPECT_EQ(doc.m_nProgram, c.nProgram);
        EXPECT_EQ(g_nOctaveShift, c.nShift);
    }
    // The shift is a global that outlives the fixture, so it is put back to zero for later tests.
    g_nOctaveShift = 0;
}

// Changing the instrument mid-song keeps the song running at the same track position with the view
// unchanged, resets the output, sends the new program, and later notes sound an octave higher.
TEST_F(SettingsTest, ChangingTheInstrumentWhilePlayingGoesOnWithTheNewOneFromWhereItWas)
{
    Load(kTwoMeasures);
    pView->OnPlay();
    PlayFor(800);  // into the second quarter
    // The first track's position is kept so that it can be checked after the change.
    const unsigned nPos = doc.Transport().Player().TrackAt(0)->m_nPos;
    const QImage hand = uitest::GrabView(pView);
    // Empties the capture log, so only the messages caused by the command are counted next.
    CaptureLog::Instance().Take();
    Script s;
    Choose(s, IDC_INSTRUMENT_LIST, 73).Click(IDC_OCTAVE_UP).Click(IDOK);
    uitest::QueueDialogScript(std::move(s));
    Command(ID_INSTRUMENT);
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
    EXPECT_EQ(doc.Transport().Player().TrackAt(0)->m_nPos, nPos);
    EXPECT_TRUE(uitest::GrabView(pView) == hand);
    const std::vector<CapturedMessage> sent = CaptureLog::Instance().Take();
    // Stopping resets the output (silencing the old notes), then the new program goes out.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].bytes.empty());
    EXPECT_EQ(sent[1].bytes, (std::vector<unsigned char>{0xC0, 73, 0}));
    PlayFor(400);  // the third quarter, G3, an octave up
    bool bShifted = false;
    // 0x90 is a MIDI note-on; 55 + 12 = 67 is the third quarter's G raised an octave, and a
    // velocity above zero rules out a note-on used as a note-off.
    for (const CapturedMessage& m : CaptureLog::Instance().TakeNotes()) bShifted |= m.bytes[0] == 0x90 && m.bytes[1] == 55 + 12 && m.bytes[2] > 0;
    EXPECT_TRUE(bShifted);
    g_nOctaveShift = 0;
}

// Before playback every settings command is enabled; while playing only tempo, instrument and capo
// stay enabled.
TEST_F(SettingsTest, DuringPlaybackTheSignaturesTuningAndHandPositionAreGreyAndTheRestIsNot)
{
    Load(kTwoMeasures);
    const struct {
        UINT id;
        bool bWhilePlaying;
    } cases[] = {{ID_TUNING, false},  {ID_KEY_SIGNATURE, false}, {ID_TIME_SIGNATURE, false}, {ID_HAND_POSITION, false},
                 {ID_TEMPO, true},    {ID_INSTRUMENT, true},     {ID_CAPO, true}};
    for (bool bPlaying : {false, true}) {
        if (bPlaying) pView->OnPlay();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            // DoUpdate through the frame asks the same handlers that grey menu items and bar
            // buttons.
            CCmdUI state(c.id);
            state.DoUpdate(&frame);
            // Enabled when not playing, or when the command is allowed during playback.
            EXPECT_EQ(state.m_bEnabled != FALSE, !bPlaying || c.bWhilePlaying);
        }
    }
}

// A new tempo takes effect in a running song without stopping it, and the view does not jump.
TEST_F(SettingsTest, TheTempoChangesAPlayingSongAtOnce)
{
    Load(kTwoMeasures);
    pView->OnPlay();
    PlayFor(100);
    const QImage hand = uitest::GrabView(pView);
    uitest::QueueDialogScript(Script().Type(IDC_NUMBER_VALUE, "240").Click(IDOK));
    Command(ID_TEMPO);
    EXPECT_TRUE(doc.Transport().Player().IsRunning());
    EXPECT_TRUE(uitest::GrabView(pView) == hand);  // the hand on the guitar stays in view
    CaptureLog::Instance().Take();
    PlayFor(250);  // at 240 a quarter lasts 250 ms: the second note has begun
    bool bSecond = false;
    // Note 59 is the second quarter of the first measure; it must have started after 250 ms at the
    // new tempo.
    for (const CapturedMessage& m : CaptureLog::Instance().TakeNotes()) bSecond |= m.bytes[0] == 0x90 && m.bytes[1] == 59 && m.bytes[2] > 0;
    EXPECT_TRUE(bSecond);
}

// Outside the fixture: resources are installed by hand and the dialog is run directly with
// DoModal.
TEST(AboutDialog, ShowsTheIconAndBothLinesAndClosesWithOk)
{
    InstallResources();
    uitest::Reset();
    CAboutDialog dlg;
    // A version text with non-ASCII characters and an ampersand, which must appear exactly as set.
    dlg.m_strVersion = "Mirvanta バージョン 0.1 & more";
    uitest::QueueDialogScript(Script()
                                  .Inspect([](CDialog& d) {
                                      const auto* icon = qobject_cast<QLabel*>(d.GetDlgItem(IDC_ABOUT_ICON)->GetWidget());
                                      ASSERT_TRUE(icon);
                                      EXPECT_FALSE(icon->pixmap().isNull());
                                      EXPECT_EQ(TextOf(d, IDC_ABOUT_VERSION), CString("Mirvanta バージョン 0.1 & more"));
                                      EXPECT_EQ(TextOf(d, IDC_ABOUT_LINE2), CString(txtAboutLine2));
                                      // OK holds the focus, so the Return key below closes the
                                      // dialog with IDOK.
                                      EXPECT_EQ(FocusedId(d), IDOK);
                                  })
                                  .Key(Qt::Key_Return));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The caption is read from the dialog record, which Reset cleared before this test.
    EXPECT_EQ(uitest::ShownDialogs().at(0).strCaption, CString(txtAboutCaption));
}
