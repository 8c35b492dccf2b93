// Pixel rules of the device context: where rectangles, lines, wide pens, copies and text land.
#include <QImage>
#include <gtest/gtest.h>

#include "platform/ui/DC.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory context on a white canvas.
struct Canvas {
    // A screen-compatible bitmap is selected into a memory context and painted white. Any pixel a
    // drawing call leaves untouched reads back as kWhite.
    Canvas(int w = 60, int h = 40)
    {
        bitmap.CreateCompatibleBitmap(nullptr, w, h);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    CBitmap bitmap;
    CDC dc;
};

TEST(DC, RectangleCoversLeftToRightMinusOneWithOutlineInside)
{
    Canvas c;
    CBrush red(kRed);
    c.dc.SelectObject(&red);
    // Uses the stock black pen and the red brush. x 10..19 and y 10..14 are covered: the one-pixel
    // outline takes the outermost ring, and red fills x 11..18, y 11..13.
    c.dc.Rectangle(10, 10, 20, 15);
    struct { int x, y; COLORREF expected; } cases[] = {
        {10, 10, kBlack}, {19, 14, kBlack}, {19, 10, kBlack}, {10, 14, kBlack},  // outline corners
        {11, 11, kRed},   {18, 13, kRed},                                        // inside
        {20, 14, kWhite}, {19, 15, kWhite}, {9, 10, kWhite},                      // outside
    };
    for (const auto& t : cases) EXPECT_EQ(c.At(t.x, t.y), t.expected) << t.x << "," << t.y;
}

TEST(DC, RectangleWithNullPenFillsOnePixelLess)
{
    Canvas c;
    CBrush red(kRed);
    c.dc.SelectObject(&red);
    c.dc.SelectStockObject(NULL_PEN);
    // Without a pen the brush alone fills x 10..18 and y 10..13, one pixel short on the right and
    // bottom.
    c.dc.Rectangle(10, 10, 20, 15);
    EXPECT_EQ(c.At(10, 10), kRed);
    EXPECT_EQ(c.At(18, 13), kRed);
    EXPECT_EQ(c.At(19, 13), kWhite);
    EXPECT_EQ(c.At(18, 14), kWhite);
}

TEST(DC, ThinLineLeavesOutItsEndPoint)
{
    // The lines are horizontal, vertical, diagonal in both directions, and a shallow 28-by-14
    // slope. Each draws its start pixel and leaves its end pixel white.
    struct { int x0, y0, x1, y1; } lines[] = {{0, 5, 10, 5}, {5, 0, 5, 10}, {0, 0, 10, 10}, {10, 10, 0, 0}, {2, 3, 30, 17}};
    for (const auto& l : lines) {
        Canvas c;
        c.dc.MoveTo(l.x0, l.y0);
        c.dc.LineTo(l.x1, l.y1);
        EXPECT_EQ(c.At(l.x0, l.y0), kBlack);
        EXPECT_EQ(c.At(l.x1, l.y1), kWhite) << l.x1 << "," << l.y1;
    }
}

TEST(DC, WidePensAreCentredAndRoundEnded)
{
    // A horizontal line at y 10 is read down column 60. Width 3 covers rows 9..11 and width 2
    // covers rows 9..10. Width 22 covers rows -1..20 (11 above, 10 below), of which only rows from
    // 0 lie on the canvas.
    struct { int width; int firstRow, lastRow; } cases[] = {{3, 9, 11}, {2, 9, 10}, {22, -1, 20}};
    for (const auto& t : cases) {
        Canvas c(120, 60);
        CPen pen(PS_SOLID, t.width, kRed);
        c.dc.SelectObject(&pen);
        c.dc.MoveTo(40, 10);
        c.dc.LineTo(80, 10);
        for (int y = 0; y < 40; ++y) {
            const bool covered = y >= t.firstRow && y <= t.lastRow;
            EXPECT_EQ(c.At(60, y), covered ? kRed : kWhite) << "width " << t.width << " row " << y;
        }
        // Round ends reach half the width past the end points on the centre row (an even width
        // leans left by half a pixel).
        EXPECT_EQ(c.At(40 - t.width / 2, 10), kRed) << t.width;
        // For width 22, the left end gives 29 red and 28 white, and the right end gives 90 red and
        // 91 white. For width 2, 39 and 80 are red while 38 and 81 are white.
        EXPECT_EQ(c.At(40 - t.width / 2 - 1, 10), kWhite) << t.width;
        EXPECT_EQ(c.At(80 + (t.width - 1) / 2, 10), kRed) << t.width;
        EXPECT_EQ(c.At(80 + (t.width - 1) / 2 + 1, 10), kWhite) << t.width;
    }
}

TEST(DC, FlatEndedGeometricPenStopsAtTheEndPoints)
{
    Canvas c(120, 60);
    LOGBRUSH lb{BS_SOLID, kRed, 0};
    CPen pen;
    // A geometric pen with flat caps covers x 40..79, like a thin line, and rows 8..12 for width 5
    // centred on row 10. The point (79,12) checks the last column on the bottom row.
    pen.CreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 5, &lb);
    c.dc.SelectObject(&pen);
    c.dc.MoveTo(40, 10);
    c.dc.LineTo(80, 10);
    EXPECT_EQ(c.At(40, 10), kRed);
    EXPECT_EQ(c.At(39, 10), kWhite);
    EXPECT_EQ(c.At(79, 12), kRed);
    EXPECT_EQ(c.At(80, 10), kWhite);
}

TEST(DC, SelectObjectHandsBackThePreviousObjectEvenAfterTheNewOneIsGone)
{
    Canvas c;
    CPen* old = nullptr;
    {
        CPen red(PS_SOLID, 1, kRed);
        // Returns the pen that was selected before, the context's default. The red pen stays in
        // use after its CPen is destroyed at the closing brace.
        old = c.dc.SelectObject(&red);
        ASSERT_NE(old, nullptr);
    }
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(5, 0);  // the selected pen outlives its CPen
    EXPECT_EQ(c.At(0, 0), kRed);
    c.dc.SelectObject(old);
    c.dc.MoveTo(0, 1);
    c.dc.LineTo(5, 1);
    // With the returned pen selected again, lines draw black.
    EXPECT_EQ(c.At(0, 1), kBlack);
}

TEST(DC, BitBltCopiesAndClipsAtEveryEdge)
{
    Canvas src(10, 10);
    // The source is red with black at the two corners (0,0) and (9,9), so each check shows which
    // source pixel landed where.
    src.dc.FillSolidRect(0, 0, 10, 10, kRed);
    src.dc.SetPixel(0, 0, kBlack);
    src.dc.SetPixel(9, 9, kBlack);
    // At (-3,-3), destination (0,0) gets source (3,3), which is red. At (-9,-9) it gets (9,9),
    // which is black. At (55,35) only 5 by 5 pixels fit, and (59,39) gets source (4,4), red. A
    // source start of -2 drops two rows and columns and moves the copy to (7,7), which gets source
    // (0,0).
    struct { int x, y, xs, ys; int checkX, checkY; COLORREF expected; } cases[] = {
        {5, 5, 0, 0, 5, 5, kBlack},      // plain copy, corner lands at the destination
        {5, 5, 0, 0, 14, 14, kBlack},    // far corner
        {5, 5, 0, 0, 15, 15, kWhite},    // nothing beyond the size
        {-3, -3, 0, 0, 0, 0, kRed},      // clipped on the left/top: source moves with it
        {-9, -9, 0, 0, 0, 0, kBlack},    // only the far corner remains
        {55, 35, 0, 0, 59, 39, kRed},    // clipped on the right/bottom
        {5, 5, -2, -2, 7, 7, kBlack},    // a negative source start shifts the destination
    };
    for (const auto& t : cases) {
        Canvas dst;
        dst.dc.BitBlt(t.x, t.y, 10, 10, &src.dc, t.xs, t.ys, SRCCOPY);
        EXPECT_EQ(dst.At(t.checkX, t.checkY), t.expected) << t.x << "," << t.y << " -> " << t.checkX << "," << t.checkY;
    }
}

TEST(DC, OpaqueTextPaintsItsBackgroundAndTransparentTextDoesNot)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(200, 40);
        c.dc.SetBkColor(kRed);
        c.dc.SetBkMode(mode);
        LOGFONT lf{};
        // A negative height asks for a character height of 16 pixels.
        lf.lfHeight = -16;
        CFont font;
        font.CreateFontIndirect(&lf);
        c.dc.SelectObject(&font);
        c.dc.TextOut(10, 10, "ii");
        // The cell's top-left corner lies above any glyph.
        EXPECT_EQ(c.At(10, 10), mode == OPAQUE ? kRed : kWhite);
        // Counts black pixels in the 20-by-20 box from the start point. Both modes must show some
        // ink in the default black text colour.
        int inked = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) inked += c.At(x, y) == kBlack;
        EXPECT_GT(inked, 0);
    }
}

TEST(DC, UpwardTextRunsAboveItsStartPoint)
{
    Canvas c(60, 120);
    c.dc.SetBkMode(TRANSPARENT);
    LOGFONT lf{};
    lf.lfHeight = -16;
    // Escapement and orientation of 900 tenths of a degree turn the text 90 degrees. From (20,100)
    // it runs upward, so no pixel at row 100 or below is inked.
    lf.lfEscapement = lf.lfOrientation = 900;
    CFont font;
    font.CreateFontIndirect(&lf);
    c.dc.SelectObject(&font);
    c.dc.TextOut(20, 100, "MMMM");
    int above = 0, below = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.At(x, y) == kBlack) (y < 100 ? above : below)++;
    EXPECT_GT(above, 0);
    EXPECT_EQ(below, 0);
}

}  // namespace
