// The guitar display and its erase operation, read back from the pixels of a real view.
#include <QImage>

#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "ViewFixture.h"
#include "view/GuitarDraw.h"
#include "view/ViewLayout.h"

namespace {

QImage Picture(int nId)
{
    HRSRC res = FindResource(AfxGetResourceHandle(), nId, "BITMAP");
    QImage img;
    img.loadFromData(LockResource(LoadResource(AfxGetResourceHandle(), res)),
                     static_cast<int>(SizeofResource(AfxGetResourceHandle(), res)));
    return img.convertToFormat(QImage::Format_RGB32);
}

// The w x h block of the grab at (x, y) equals the picture's block at (sx, sy).
bool ShowsPicture(const QImage& grab, int x, int y, const QImage& pic, int sx, int sy, int w, int h)
{
    return grab.copy(x, y, w, h) == pic.copy(sx, sy, w, h);
}

}  // namespace

class GuitarDisplayTest : public ViewTest {
protected:
    QImage PaintGuitar(int nWidth, int nHeight, int nCapo = 0)
    {
        doc.m_nCapo = nCapo;
        doc.Transport().SetPlaying(true);
        if (!view.GetWidget()) CreateView(nWidth, nHeight);
        view.Invalidate();
        return Grab();
    }
};

TEST_F(GuitarDisplayTest, GuitarTopFollowsTheWindowHeightButNeverLeavesIt)
{
    const struct {
        int height, top;
    } cases[] = {{300, 118}, {600, 268}, {64, 0}, {63, 0}, {66, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        ComputeGuitarLayout(c.height);
        EXPECT_EQ(g_nGuitarTop, c.top);
        EXPECT_EQ(g_nStringY[0], c.top + 7);
        EXPECT_EQ(g_nStringY[5], c.top + 57);
        EXPECT_EQ(g_nHandBandY, c.top - 15);
    }
}

TEST_F(GuitarDisplayTest, PicturesStandWhereTheNeckNeedsThem)
{
    const QImage g = PaintGuitar(1120, 300);
    ASSERT_EQ(g_nGuitarTop, 118);
    // The head left of the nut at y = 96, the body from the twelfth fret wire, the hint at the bottom.
    EXPECT_TRUE(ShowsPicture(g, 1, 96, Picture(IDB_GUITAR_HEAD), 0, 0, 176, kHeadHeight));
    EXPECT_TRUE(ShowsPicture(g, kBodyLeft, 0, Picture(IDB_GUITAR_BODY), 0, 137 - 118, kBodyWidth, 80));
    EXPECT_TRUE(ShowsPicture(g, 10, 300 - 45, Picture(IDB_RETURN_HINT), 0, 0, kHintWidth, kHintHeight));
    // Strings end at x 956 on the body; fret wire 1 is white between black edges at 222..224.
    EXPECT_EQ(g.pixel(955, g_nStringY[2]), Rgb(kStringAtRest));
    EXPECT_EQ(g.pixel(222 + 1, 118 + 30), qRgb(255, 255, 255));
    EXPECT_EQ(g.pixel(220, 118 + 30), Rgb(kFingerboard));
}

TEST_F(GuitarDisplayTest, CapoBarCoversItsFretSpaceOnly)
{
    const struct {
        int capo, left, right;  // right is just outside the bar; 0, 0 for no bar
    } cases[] = {{3, 268, 296}, {1, 190, 218}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capo);
        const QImage g = PaintGuitar(1120, 400, c.capo);
        const int y = g_nGuitarTop + 62;  // below the strings and the label
        int cyanFrom = -1, cyanTo = -1;
        for (int x = 0; x < g.width(); ++x) {
            if (g.pixel(x, y) != Rgb(kCyan)) continue;
            if (cyanFrom < 0) cyanFrom = x;
            cyanTo = x;
        }
        if (c.capo == 0) {
            EXPECT_EQ(cyanFrom, -1);
            continue;
        }
        // Outlined inside: black at the edges, cyan between.
        EXPECT_EQ(cyanFrom, c.left + 1);
        EXPECT_EQ(cyanTo, c.right - 2);
        EXPECT_EQ(g.pixel(c.left, y), qRgb(0, 0, 0));
        EXPECT_EQ(g.pixel(c.right - 1, y), qRgb(0, 0, 0));
        EXPECT_EQ(g.pixel(c.right, y), Rgb(kFingerboard));
    }
}

TEST_F(GuitarDisplayTest, ErasingAHandOverTheBodyCopiesTheBodyStripBackAndFillsNothing)
{
    PaintGuitar(1120, 400);
    const int G = g_nGuitarTop;
    CDC* pDC = view.GetDC();
    pDC->FillSolidRect(600, G - 26, 260, 26, kHand);
    EraseHandArea(pDC, 14, 3, 0);
    view.ReleaseDC(pDC);
    const QImage g = Grab();
    EXPECT_TRUE(ShowsPicture(g, 653, G - 26, Picture(IDB_GUITAR_BODY), 0, 111, 156, 26));
    EXPECT_EQ(g.pixel(652, G - 10), Rgb(kHand));  // left of the area: untouched
    EXPECT_EQ(g.pixel(809, G - 10), Rgb(kHand));  // right of it: untouched
}
