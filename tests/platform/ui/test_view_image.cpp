// The view's persistent image: OnDraw after an invalidation, drawing through GetDC that stays
// until the next full repaint, erasing to white, and the screen showing the image.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/DC.h"
#include "platform/ui/View.h"
#include "tests/support/UiScripts.h"

namespace {

class CountingView : public CView {
public:
    void OnDraw(CDC* pDC) override
    {
        ++draws;
        pDC->FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    }
    int draws = 0;
};

class ViewImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view.Create(nullptr, nullptr, 0, CRect(0, 0, 200, 100), nullptr, 0));
        view.ShowWindow(SW_SHOW);
    }
    QRgb At(int x, int y) { return uitest::GrabView(&view).pixel(x, y); }
    void DrawOutside(int x, int y)
    {
        CDC* dc = view.GetDC();
        dc->SetPixel(x, y, RGB(0, 0, 255));
        view.ReleaseDC(dc);
    }
    CountingView view;
};

TEST_F(ViewImageTest, DrawingOutsideOnDrawStaysUntilTheNextErasingRepaint)
{
    EXPECT_EQ(At(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(view.draws, 1);
    DrawOutside(50, 50);
    view.UpdateWindow();  // nothing pending: no repaint
    EXPECT_EQ(At(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(view.draws, 1);

    view.Invalidate(FALSE);  // repaint without erasing keeps what OnDraw does not cover
    EXPECT_EQ(At(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(view.draws, 2);

    view.Invalidate(TRUE);
    EXPECT_EQ(At(50, 50), qRgb(255, 255, 255));
    EXPECT_EQ(At(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(view.draws, 3);
}

TEST_F(ViewImageTest, InvalidationsBeforeAPaintPaintOnce)
{
    At(0, 0);
    view.Invalidate(FALSE);
    view.Invalidate(TRUE);
    view.UpdateWindow();
    view.UpdateWindow();
    EXPECT_EQ(view.draws, 2);
}

TEST_F(ViewImageTest, ANewSizeRepaintsTheWholeClientArea)
{
    DrawOutside(50, 50);
    view.MoveWindow(0, 0, 300, 150);
    CRect rc;
    view.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 300, 150));
    const QImage img = uitest::GrabView(&view);
    EXPECT_EQ(img.size(), QSize(300, 150));
    EXPECT_EQ(img.pixel(50, 50), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(299, 149), qRgb(255, 255, 255));
}

TEST_F(ViewImageTest, TheWidgetShowsTheImage)
{
    view.UpdateWindow();  // the first paint, which erases, is done
    DrawOutside(60, 30);
    const QImage shown = view.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(60, 30), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 0, 0));
}

}  // namespace
