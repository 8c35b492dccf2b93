#pragma once
// Small drawing helpers shared by the picture generators.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <vector>

namespace art {

// A point on a pen stroke with the stroke's width there.
struct Knot {
    double x, y, w;
};

// Catmull-Rom curve through the knots, sampled densely (widths interpolated alike).
std::vector<Knot> SmoothStroke(const std::vector<Knot>& knots, int samplesPerSpan = 24);
// Paints a stroke of varying width as overlapping round dabs.
void PaintStroke(QPainter& p, const std::vector<Knot>& pts, const QColor& colour);
// A closed smooth outline through the points.
QPainterPath SmoothClosedPath(const std::vector<QPointF>& pts);

// Draws at `scale` times the size and shrinks with smoothing: clean edges at small sizes.
class Supersampled {
public:
    Supersampled(int w, int h, int scale, const QColor& background);
    QPainter& Painter() { return m_painter; }
    QImage Finish();

private:
    QImage m_big;
    QPainter m_painter;
    int m_w, m_h;
};

// Tiny 3 x 5 pixel letters for tool-bar buttons: digits, + and the capitals the buttons use.
void PixelText(QImage& img, int x, int y, const char* text, QRgb colour);

void Save(const QImage& img, const QString& folder, const QString& name);

}  // namespace art
