// The notation bitmap: treble clef, time-signature digits, sharp and flat at the places the
// score drawing copies them from.
#include <QFont>
#include <cmath>

#include "ArtKit.h"
#include "Pictures.h"

namespace art {
namespace {

constexpr int kScale = 8;
const QColor kInk(0, 0, 0);

// The clef is drawn where its glyph cell puts the staff: lines at y = 31, 51, 71, 91, 111.
void DrawClef(QPainter& p)
{
    std::vector<Knot> stroke;
    // The curl round the G line, from its inner end outwards, clockwise on screen.
    const double cx = 20.5, cy = 93.0;
    constexpr double kPi = 3.14159265358979;
    const double a0 = 135.0, a1 = 585.0;
    for (double a = a0; a <= a1; a += 3) {
        const double t = (a - a0) / (a1 - a0);
        const double r = 4.5 + 12.5 * t;
        const double rad = a * kPi / 180;
        // Heavier on the left of the outer turn, as a broad pen would leave it.
        const double w = 2.0 + 2.0 * t + 2.2 * t * std::max(0.0, -std::cos(rad));
        stroke.push_back({cx + r * std::cos(rad), cy + 1.25 * r * std::sin(rad), w});
    }
    // Up across the stem, round the top loop and down the stem to the hook.
    const std::vector<Knot> rest = {
        stroke.back(),
        {16.0, 66.0, 3.8}, {24.0, 52.0, 3.8}, {29.5, 36.0, 3.2}, {29.0, 19.0, 2.8}, {24.5, 5.0, 2.4},
        {19.5, 2.5, 2.2}, {15.5, 10.0, 2.6}, {15.5, 24.0, 3.0}, {17.5, 45.0, 3.0}, {19.8, 70.0, 3.0},
        {21.5, 95.0, 3.0}, {22.5, 118.0, 3.0}, {21.5, 130.0, 2.8}, {17.0, 137.0, 2.6}, {11.5, 136.0, 2.4},
    };
    for (const Knot& k : SmoothStroke(rest)) stroke.push_back(k);
    PaintStroke(p, stroke, kInk);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(11.5, 131.0), 4.6, 4.6);
}

// A digit filling its 22 x 35 cell in a heavy serif face.
void DrawDigit(QPainter& p, int digit, QPointF origin)
{
    QFont font("DejaVu Serif");
    font.setBold(true);
    font.setPixelSize(200);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString::number(digit));
    const QRectF box = glyph.boundingRect();
    const QRectF cell(origin.x() + 2.0, origin.y() + 2.5, 18.0, 30.0);
    QTransform t;
    t.translate(cell.left(), cell.top());
    t.scale(cell.width() / box.width(), cell.height() / box.height());
    t.translate(-box.left(), -box.top());
    p.fillPath(t.map(glyph), kInk);
}

// Sharp in an 11 x 52 cell, centred on y = 26 (the line or space it raises).
void DrawSharp(QPainter& p, QPointF o)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(o.x() + 2.6, o.y() + 9.0, 1.4, 39.0));
    p.drawRect(QRectF(o.x() + 7.0, o.y() + 4.0, 1.4, 39.0));
    for (double y : {20.0, 32.0}) {
        QPolygonF bar;
        bar << QPointF(o.x() + 0.5, o.y() + y + 1.5) << QPointF(o.x() + 10.5, o.y() + y - 2.0)
            << QPointF(o.x() + 10.5, o.y() + y + 2.2) << QPointF(o.x() + 0.5, o.y() + y + 5.7);
        p.drawPolygon(bar.translated(0, -2.0));
    }
}

// Flat in a 12 x 52 cell: the bowl sits on y = 38 (the line or space it lowers).
void DrawFlat(QPainter& p, QPointF o)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(o.x() + 1.5, o.y() + 2.0, 1.6, 46.5));
    QPainterPath bowl;
    bowl.moveTo(o.x() + 2.5, o.y() + 36.0);
    bowl.cubicTo(o.x() + 6.0, o.y() + 29.0, o.x() + 12.5, o.y() + 29.5, o.x() + 11.0, o.y() + 36.5);
    bowl.cubicTo(o.x() + 10.0, o.y() + 41.0, o.x() + 6.0, o.y() + 45.0, o.x() + 2.5, o.y() + 48.5);
    bowl.lineTo(o.x() + 2.5, o.y() + 45.0);
    bowl.cubicTo(o.x() + 5.5, o.y() + 42.0, o.x() + 8.5, o.y() + 39.0, o.x() + 8.5, o.y() + 35.5);
    bowl.cubicTo(o.x() + 8.5, o.y() + 32.0, o.x() + 5.0, o.y() + 33.5, o.x() + 2.5, o.y() + 38.5);
    bowl.closeSubpath();
    p.drawPath(bowl);
}

}  // namespace

QImage NotationBitmap()
{
    Supersampled s(106, 145, kScale, Qt::white);
    QPainter& p = s.Painter();
    DrawClef(p);
    for (int d = 0; d <= 9; ++d) {
        const int column = d / 4, row = d % 4;  // four digits to a column
        DrawDigit(p, d, QPointF(39 + 22 * column, 35 * row));
    }
    DrawSharp(p, QPointF(83, 70));
    DrawFlat(p, QPointF(94, 70));
    return s.Finish().convertToFormat(QImage::Format_RGB32);
}

QImage WarningBitmap()
{
    Supersampled s(32, 32, kScale, Qt::white);
    QPainter& p = s.Painter();
    QPolygonF tri;
    tri << QPointF(16, 2.5) << QPointF(30, 28.5) << QPointF(2, 28.5);
    p.setPen(QPen(QColor(60, 40, 0), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 214, 0));
    p.drawPolygon(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(14.4, 10, 3.2, 11), 1.4, 1.4);
    p.drawEllipse(QPointF(16, 24.5), 1.9, 1.9);
    return s.Finish().convertToFormat(QImage::Format_RGB32);
}

}  // namespace art
