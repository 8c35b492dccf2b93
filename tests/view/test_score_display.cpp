// The score display read back from the pixels of a real view.
#include <QImage>

#include "platform/core/Resources.h"
#include "ViewFixture.h"
#include "platform/ui/DC.h"
#include "view/ScoreDraw.h"
#include "view/ViewLayout.h"

namespace {

constexpr int kWidth = 1000, kHeight = 600;

QImage NotationBitmap()
{
    HRSRC res = FindResource(AfxGetResourceHandle(), IDB_NOTATION, "BITMAP");
    QImage img;
    img.loadFromData(LockResource(LoadResource(AfxGetResourceHandle(), res)),
                     static_cast<int>(SizeofResource(AfxGetResourceHandle(), res)));
    return img.convertToFormat(QImage::Format_RGB32);
}

// True when the w x h block of the grab at (x, y) shows the bitmap's block at (sx, sy), leaving out
// the rows the staff lines are drawn over.
bool ShowsGlyph(const QImage& grab, int x, int y, CPoint from, int w, int h)
{
    static const QImage glyphs = NotationBitmap();
    int compared = 0;
    for (int r = 0; r < h; ++r) {
        bool onStaff = false;
        for (int k = 5; k <= 9; ++k) onStaff = onStaff || std::abs(y + r - StaffLineY(k)) <= 1;
        if (onStaff) continue;
        for (int c = 0; c < w; ++c) {
            if (grab.pixel(x + c, y + r) != glyphs.pixel(from.x + c, from.y + r)) return false;
            ++compared;
        }
    }
    return compared > 0;
}

}  // namespace

class ScoreDisplayTest : public ViewTest {};

TEST_F(ScoreDisplayTest, QuarterMeasureSitsCentredWithItsGridBetweenItsEdges)
{
    CreateView(kWidth, kHeight);
    const QImage g = Grab();
    ASSERT_EQ(g_nScoreLeft, 376);
    ASSERT_EQ(g_nScoreTop, 300 - 132);
    // A row inside a staff space, away from every horizontal line.
    const int y = StaffLineY(2) + 10;
    EXPECT_EQ(g.pixel(375, y), qRgb(255, 255, 255));
    EXPECT_EQ(g.pixel(376, y), Rgb(kGridQuarter));
    EXPECT_EQ(g.pixel(376 + 72, y), Rgb(kGridQuarter));
    EXPECT_EQ(g.pixel(376 + 36, y), Rgb(kGridEighth));
    EXPECT_EQ(g.pixel(376 + 18, y), Rgb(kGridSixteenth));
    EXPECT_EQ(g.pixel(376 + 9, y), Rgb(kGridFinest));
    EXPECT_EQ(g.pixel(376 + 288, y), Rgb(kGridQuarter));
    EXPECT_EQ(g.pixel(376 + 289, y), qRgb(255, 255, 255));
}

TEST_F(ScoreDisplayTest, NoteOfThePreviousMeasureCarriesOnlyWhenItEndsPastTheBarLine)
{
    const struct {
        int nPastBarLine;
        bool bCarried;
    } cases[] = {{10, true}, {0, false}, {3, true}};
    CreateView(kWidth, kHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPastBarLine);
        LoadSong("measure 4/4\nnote 67 start=252 dur=" + std::to_string(36 + c.nPastBarLine) +
                 " y=90 acc=1\nmeasure 4/4\n");
        doc.SetCurrentMeasure(doc.FindMeasure(2));
        view.Invalidate();
        const QImage g = Grab();
        const int L = g_nScoreLeft, mid = g_nScoreTop + 90 + 4;
        const QRgb sharp = Rgb(kNoteSharp);
        if (!c.bCarried) {
            EXPECT_NE(g.pixel(L - 1, mid), sharp);
            EXPECT_NE(g.pixel(L + 1, mid), sharp);
            continue;
        }
        // The mark: 3 pixels centred on L - 1.
        EXPECT_EQ(g.pixel(L - 2, mid), sharp);
        EXPECT_EQ(g.pixel(L, mid), sharp);
        EXPECT_NE(g.pixel(L - 3, mid), sharp);
        // The bar covers L .. L + n - 1 with its outline in the last column.
        EXPECT_EQ(g.pixel(L + c.nPastBarLine - 2, mid), sharp);
        EXPECT_EQ(g.pixel(L + c.nPastBarLine - 1, mid), qRgb(0, 0, 0));
        EXPECT_NE(g.pixel(L + c.nPastBarLine, mid), sharp);
    }
}

TEST_F(ScoreDisplayTest, TimeSignatureDigitsComeFromTheNotationBitmap)
{
    const struct {
        const char* sig;
        int tensX;  // x of the numerator's tens digit relative to L, 0 when there is none
        int units, lower;
    } cases[] = {{"12/8", -47, 2, 8}, {"3/4", 0, 3, 4}, {"10/8", -47, 0, 8}};
    CreateView(kWidth, kHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        LoadSong(std::string("measure ") + c.sig + "\n");
        view.Invalidate();
        const QImage g = Grab();
        const int L = g_nScoreLeft, T = g_nScoreTop;
        EXPECT_TRUE(ShowsGlyph(g, L - 25, T + 107, g_ptGlyph[c.units], kDigitWidth, kDigitHeight));
        if (c.tensX) {
            EXPECT_TRUE(ShowsGlyph(g, L + c.tensX, T + 107, g_ptGlyph[1], kDigitWidth, kDigitHeight));
            // The beat unit stands 16 pixels right of the tens digit.
            EXPECT_TRUE(ShowsGlyph(g, L + c.tensX + 16, T + 147, g_ptGlyph[c.lower], kDigitWidth, kDigitHeight));
        } else {
            EXPECT_TRUE(ShowsGlyph(g, L - 25, T + 147, g_ptGlyph[c.lower], kDigitWidth, kDigitHeight));
        }
    }
}

TEST_F(ScoreDisplayTest, KeySignatureGlyphsAndClefMoveLeftByElevenPixelsEach)
{
    const struct {
        const char* key;
        int count, type;
    } cases[] = {{"-7", 7, -1}, {"7", 7, 1}, {"0", 0, 0}, {"-1", 1, -1}};
    constexpr int kSharpY[7] = {0, 30, -10, 20, 50, 10, 40};
    constexpr int kFlatY[7] = {0, -30, 10, -20, 20, -10, 30};
    CreateView(kWidth, kHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        LoadSong(std::string("measure 4/4 key=") + c.key + "\n");
        view.Invalidate();
        const QImage g = Grab();
        const int L = g_nScoreLeft, T = g_nScoreTop;
        const int B = L - 25 - 11 * c.count - 5;
        for (int k = 0; k < c.count; ++k) {
            if (c.type < 0)
                EXPECT_TRUE(ShowsGlyph(g, B + 11 * k, T + 106 + kFlatY[k], g_ptGlyph[kGlyphFlat], kFlatWidth, kAccidentalHeight)) << k;
            else
                EXPECT_TRUE(ShowsGlyph(g, B + 11 * k, T + 78 + kSharpY[k], g_ptGlyph[kGlyphSharp], kSharpWidth, kAccidentalHeight)) << k;
        }
        // (The last of seven flats stands at B + 66.) The clef: 49 pixels left of the numerator when there is no accidental.
        EXPECT_TRUE(ShowsGlyph(g, B - 44, T + 73, CPoint(0, 0), kClefWidth, kClefHeight));
    }
}

TEST_F(ScoreDisplayTest, PreviewOfTheNextMeasureShowsItsFirstQuarterOnly)
{
    const struct {
        int start, dur;
        bool cut;
    } cases[] = {{60, 36, true}, {0, 72, false}, {0, 73, true}};
    CreateView(kWidth, kHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        LoadSong("measure 4/4\nmeasure 4/4\nnote 67 start=" + std::to_string(c.start) + " dur=" + std::to_string(c.dur) +
                 " y=90\n");
        view.Invalidate();
        Grab();
        CDC* pDC = view.GetDC();
        DrawPreviewNote(pDC, doc.FindMeasure(2)->pFirstNote);
        view.ReleaseDC(pDC);
        const QImage g = Grab();
        const int right = g_nScoreLeft + 288 + (c.cut ? 72 : c.start + c.dur);
        const int mid = g_nScoreTop + 90 + 4;
        const QRgb grey = Rgb(kNotePreview);
        EXPECT_EQ(g.pixel(g_nScoreLeft + 288 + c.start + 1, mid), grey);
        // A cut note ends in a 3-pixel mark of its own colour centred on its last column, one pixel
        // past the bar; a whole note ends in its outline.
        EXPECT_EQ(g.pixel(right - 1, mid), c.cut ? grey : qRgb(0, 0, 0));
        EXPECT_EQ(g.pixel(right, mid), c.cut ? grey : qRgb(255, 255, 255));
        EXPECT_EQ(g.pixel(right + 1, mid), qRgb(255, 255, 255));
    }
}

// The measure bar follows what the document says changed: its range the measure list, its
// position the measure shown.
TEST_F(ViewTest, MeasureBarFollowsTheDocumentsHints)
{
    MeasureBarFrame frame;
    ASSERT_NE(CreateFramedView(frame), nullptr);
    LoadSong("measure 4/4\nnote 60 dur=72 y=130\nmeasure 4/4\nmeasure 4/4\n");
    EXPECT_EQ(frame.scroll.range, (std::pair<int, int>{1, 3}));
    EXPECT_EQ(frame.scroll.pos, 1);
    doc.SetCurrentMeasure(doc.FindMeasure(3));
    EXPECT_EQ(frame.scroll.pos, 3);
    doc.AppendMeasureAtEnd();
    EXPECT_EQ(frame.scroll.range, (std::pair<int, int>{1, 4}));
    EXPECT_EQ(frame.scroll.pos, 4);
    doc.SongChanged(kHintSettings, FALSE);
    EXPECT_EQ(frame.scroll.pos, 4);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(frame.scroll.range, (std::pair<int, int>{1, 1}));
    EXPECT_EQ(frame.scroll.pos, 1);
}
