// The note-properties dialog from a double-click on a real view: the choices a guitar allows are
// given to the note, refused ones are shown beside it and the dialog comes back, and fixed values
// that cannot sound together are pointed out afterwards.
#include <functional>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "dialogs/NotePropertiesDialog.h"
#include "fingering/FingeringEngine.h"
#include "res/Texts.h"
#include "tests/platform/ui/DialogProbe.h"
#include "view/ScoreDraw.h"

namespace {

constexpr int kWidth = 1000, kHeight = 600;

// What a note holds after the dialog: fixed finger and string, computed finger, fret and string,
// harmonic and its pitch.
struct Fixed {
    int nUserFinger, nUserString, nFinger, nFret, nString, nHarmonic, nHarmonicPitch;
    bool operator==(const Fixed&) const = default;
};

Fixed FixedOf(const Note* n)
{
    return {n->nUserFinger, n->nUserString, n->nFinger, n->nFret, n->nString, n->nHarmonic, n->nHarmonicPitch};
}

std::ostream& operator<<(std::ostream& os, const Fixed& f)
{
    return os << "{" << f.nUserFinger << " " << f.nUserString << " " << f.nFinger << " " << f.nFret << " " << f.nString
              << " " << f.nHarmonic << " " << f.nHarmonicPitch << "}";
}

// The buttons of a finger, string or harmonic choice, as the dialog numbers them.
constexpr int kFingerButtons[] = {IDC_FINGER_NONE, IDC_FINGER_OPEN, IDC_FINGER_1, IDC_FINGER_2, IDC_FINGER_3, IDC_FINGER_4};
constexpr int kStringButtons[] = {IDC_STRING_NONE, IDC_STRING_1, IDC_STRING_2, IDC_STRING_3,
                                  IDC_STRING_4,    IDC_STRING_5, IDC_STRING_6};
constexpr int kHarmonicButtons[] = {IDC_HARMONIC_NONE,  IDC_HARMONIC_FRET3, IDC_HARMONIC_FRET4, IDC_HARMONIC_FRET5,
                                    IDC_HARMONIC_FRET7, IDC_HARMONIC_FRET9, IDC_HARMONIC_FRET12};

class NotePropertiesTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        CreateView(kWidth, kHeight);
    }
    void Show(const char* song)
    {
        LoadSong(song);
        view.Invalidate();
        Grab();
    }
    // The properties dialog answered by choosing finger, string and harmonic, then OK.
    static uitest::DialogScript Choose(int nFinger, int nString, int nHarmonic)
    {
        return uitest::DialogScript()
            .Click(kFingerButtons[nFinger])
            .Click(kStringButtons[nString])
            .Click(kHarmonicButtons[nHarmonic])
            .Click(IDOK);
    }
};

}  // namespace

TEST_F(NotePropertiesTest, ChoicesTheGuitarAllowsAreGivenToTheNoteAndOthersAreRefusedBesideIt)
{
    const struct {
        const char* name;
        const char* song;  // the note double-clicked starts at tick 0 on row 90
        int nFinger, nString, nHarmonic;
        const ScrambledText* refusal;  // shown, then the dialog again, which the test cancels
        const char* refusalNumber;     // the string number the refusal names
        Fixed after;
    } cases[] = {
        {"finger 2 on string 2", "note 62 dur=72 y=90", 3, 2, 0, nullptr, nullptr, {2, 2, 2, -1, 1, -1, -1}},
        {"automatic again", "note 62 dur=72 y=90 finger=2 string=2", 0, 0, 0, nullptr, nullptr, {-1, -1, -1, -1, -1, -1, -1}},
        {"open string on its own string", "note 59 dur=72 y=90", 1, 2, 0, nullptr, nullptr, {0, 2, 0, -1, 1, -1, -1}},
        {"open string, string left automatic", "note 59 dur=72 y=90", 1, 0, 0, nullptr, nullptr, {0, -1, 0, -1, -1, -1, -1}},
        {"harmonic at fret 12 on the open first string", "note 64 dur=72 y=90", 0, 0, 6, nullptr, nullptr,
         {0, -1, 0, 0, 0, 12, 76}},
        {"harmonic at fret 7 with finger 3 on string 3", "note 55 dur=72 y=90", 4, 3, 4, nullptr, nullptr,
         {0, 3, 0, 0, 2, 407, 74}},
        {"no open string has the pitch", "note 61 dur=72 y=90", 1, 0, 0, &txtNoteNoOpenString, nullptr,
         {-1, -1, -1, -1, -1, -1, -1}},
        {"open string, but another string", "note 59 dur=72 y=90", 1, 1, 0, &txtNoteOpenOnOtherString, "2",
         {-1, -1, -1, -1, -1, -1, -1}},
        {"open string while another string is fixed", "note 59 dur=72 y=90 string=3", 1, 0, 0,
         &txtNoteFixedStringNotOpen, "2", {-1, 3, -1, -1, -1, -1, -1}},
        {"below the string's open pitch", "note 45 dur=72 y=90", 0, 1, 0, &txtNoteStringCannotPlay, nullptr,
         {-1, -1, -1, -1, -1, -1, -1}},
        // The finger is applied before the string is refused, and stays.
        {"a fretting finger on the string's open pitch", "note 64 dur=72 y=90", 3, 1, 0, &txtNoteOpenPitchFingered,
         nullptr, {2, -1, 2, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show((std::string("measure 4/4\n") + c.song + "\n").c_str());
        uitest::Reset();
        const QPoint at = uitest::RowPoint(10, 90);
        QRgb shownColour = 0;
        uitest::DialogScript first = Choose(c.nFinger, c.nString, c.nHarmonic);
        first.steps.insert(first.steps.begin(), [&](CDialog&) { shownColour = Grab().pixel(at); });
        uitest::QueueDialogScript(first);
        int nStringShownAgain = -1;
        if (c.refusal) {
            uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));
            uitest::QueueDialogScript(uitest::DialogScript()
                                          .Inspect([&](CDialog& d) {
                                              // The user's finger choice is kept.
                                              EXPECT_TRUE(Checked(d, kFingerButtons[c.nFinger]));
                                              for (int s = 0; s <= 6; ++s)
                                                  if (Checked(d, kStringButtons[s])) nStringShownAgain = s;
                                          })
                                          .Click(IDCANCEL));
        }
        const int nStringBefore = doc.CurrentMeasure()->pFirstNote->nString;
        uitest::DoubleClick(view, at);
        EXPECT_EQ(uitest::PendingAnswers(), 0u);
        EXPECT_EQ(shownColour, Rgb(kNoteSelected));  // the note shows selected while its dialog is open
        const auto& shown = uitest::ShownDialogs();
        ASSERT_EQ(shown.size(), c.refusal ? 3u : 1u);
        CPoint below(at.x(), at.y() + 10);
        view.ClientToScreen(&below);
        EXPECT_EQ(shown[0].strClass, CString("CNotePropertiesDialog"));
        EXPECT_EQ(shown[0].rcWindow.TopLeft(), below);
        if (c.refusal) {
            EXPECT_EQ(shown[1].strClass, CString("CNoteWarningDialog"));
            EXPECT_EQ(shown[1].rcWindow.TopLeft(), below);
            CString expected = c.refusal->Get();
            if (c.refusalNumber) expected.Format(c.refusal->Get(), std::stoi(c.refusalNumber));
            EXPECT_EQ(shown[1].texts.at(IDC_WARNING_TEXT), expected);
            EXPECT_EQ(shown[1].nBeepsBefore, 1);
            // Refusing the open string while another string is fixed shows the string it sounds on.
            const int nExpectedString = c.refusal == &txtNoteFixedStringNotOpen ? nStringBefore + 1 : c.nString;
            EXPECT_EQ(nStringShownAgain, nExpectedString);
        }
        const Note* n = doc.CurrentMeasure()->pFirstNote;
        EXPECT_EQ(FixedOf(n), c.after);
        EXPECT_EQ(n->bSelected, 0);
        EXPECT_EQ(n->nOrdinal, 0);
        // A change is one undo step; an edit that changed nothing is none.
        const bool bChanged = !c.refusal || c.after.nUserFinger != -1;
        EXPECT_EQ(doc.IsModified(), bChanged ? TRUE : FALSE);
        EXPECT_EQ(doc.CanUndo(), bChanged ? TRUE : FALSE);
        if (bChanged) {
            doc.Undo();
            EXPECT_FALSE(doc.IsModified());
        }
    }
}

TEST_F(NotePropertiesTest, PositionAndMarksAreKeptAndShownAgain)
{
    Show("measure 4/4\nnote 62 dur=72 y=90\n");
    const QPoint at = uitest::RowPoint(10, 90);
    uitest::QueueDialogScript(
        uitest::DialogScript().Type(IDC_POSITION, "7").Click(IDC_STACCATO).Click(IDC_HALF_SPEED).Click(IDOK));
    uitest::DoubleClick(view, at);
    const Note* n = doc.CurrentMeasure()->pFirstNote;
    EXPECT_EQ(n->nPosition, 7);
    EXPECT_EQ(n->chStaccato, 1);
    EXPECT_EQ(n->nHalfSpeed, 1);
    uitest::QueueDialogScript(uitest::DialogScript()
                                  .Inspect([](CDialog& d) {
                                      EXPECT_EQ(TextOf(d, IDC_POSITION), CString("7"));
                                      EXPECT_TRUE(Checked(d, IDC_STACCATO));
                                      EXPECT_TRUE(Checked(d, IDC_HALF_SPEED));
                                  })
                                  .Type(IDC_POSITION, "0")
                                  .Click(IDC_STACCATO)
                                  .Click(IDOK));
    uitest::DoubleClick(view, at);
    EXPECT_EQ(n->nPosition, -1);
    EXPECT_EQ(n->chStaccato, -1);
    EXPECT_EQ(n->nHalfSpeed, 1);
}

TEST_F(NotePropertiesTest, FixedValuesThatCannotSoundTogetherArePointedOutAndKept)
{
    const struct {
        const char* name;
        const char* song;
        int nFinger, nString;  // chosen for the note at tick 0 on row 90
        const ScrambledText* warning;
    } cases[] = {
        {"two notes on string 2", "note 62 dur=72 y=90\nnote 67 dur=72 y=70 string=2", 0, 2, &txtNoteStringClash},
        {"fingers 1 on fret 5 and 3 on fret 9", "note 69 dur=72 y=90\nnote 68 dur=72 y=70 string=2 finger=3", 2, 1,
         &txtNoteHandStretch},
        {"fingers 1 on fret 5 and 3 on fret 8 are fine", "note 69 dur=72 y=90\nnote 67 dur=72 y=70 string=2 finger=3", 2,
         1, nullptr},
        {"notes one after the other", "note 62 dur=72 y=90\nnote 67 start=72 dur=72 y=70 string=2", 0, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show((std::string("measure 4/4\n") + c.song + "\n").c_str());
        // As an opened song: fingered, so every note has a string.
        FingeringEngine::Run(&doc);
        uitest::Reset();
        uitest::QueueDialogScript(Choose(c.nFinger, c.nString, 0));
        std::vector<QRgb> during;  // both notes' colour while the warning is open
        if (c.warning)
            uitest::QueueDialogScript(uitest::DialogScript()
                                          .Inspect([&](CDialog&) {
                                              const QImage g = Grab();
                                              for (const Note* n = doc.CurrentMeasure()->pFirstNote; n; n = n->pNext)
                                                  during.push_back(g.pixel(uitest::RowPoint(n->nStart + 10, n->nStaffY)));
                                          })
                                          .Click(IDOK));
        uitest::DoubleClick(view, uitest::RowPoint(10, 90));
        const auto& shown = uitest::ShownDialogs();
        ASSERT_EQ(shown.size(), c.warning ? 2u : 1u);
        if (!c.warning) continue;
        CPoint corner(5, 5);
        view.ClientToScreen(&corner);
        EXPECT_EQ(shown[1].rcWindow.TopLeft(), corner);
        EXPECT_EQ(shown[1].texts.at(IDC_WARNING_TEXT), CString(c.warning->Get()));
        EXPECT_EQ(during, (std::vector<QRgb>{Rgb(kNoteSelected), Rgb(kNoteSelected)}));
        // Kept as fixed, and nothing stays selected.
        EXPECT_TRUE(doc.IsModified());
        for (const Note* n = doc.CurrentMeasure()->pFirstNote; n; n = n->pNext) EXPECT_EQ(n->bSelected, 0);
    }
}

TEST_F(NotePropertiesTest, NothingOpensOnEmptySpaceOrWhileASongPlays)
{
    Show("measure 4/4\nnote 62 dur=72 y=90\n");
    doc.ClearLength();  // the first click of a double-click on empty space would place a note
    uitest::DoubleClick(view, uitest::RowPoint(150, 90));
    doc.Transport().SetPlaying(true);
    uitest::DoubleClick(view, uitest::RowPoint(10, 90));
    doc.Transport().SetPlaying(false);
    EXPECT_TRUE(uitest::ShownDialogs().empty());
    EXPECT_FALSE(doc.IsModified());
}
