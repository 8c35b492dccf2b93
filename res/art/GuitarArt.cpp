// The guitar pictures: the body seen from the front (spruce top, rosette, bridge) and the
// slotted head with its tuning machines. Strings, fingerboard and frets are drawn by the view.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

#include "ArtKit.h"
#include "Pictures.h"

namespace art {
namespace {

constexpr int kScale = 4;
constexpr double kBodyMidY = 169.0;   // the strings' centre line in the body picture
constexpr double kSaddleX = 303.0;    // where the view ends the strings (x 956 on screen)
constexpr double kStringY0 = 144.0;   // first string in body coordinates
constexpr double kHoleX = 168.0;      // sound hole centre

const QColor kRosewood(74, 40, 20);
const QColor kBinding(246, 236, 212);
const QColor kSilver(200, 200, 204);
const QColor kBronze(176, 150, 110);

QPainterPath BodyOutline()
{
    std::vector<QPointF> top = {{3, 169},   {4, 128},   {12, 90},   {30, 56},   {60, 38},   {100, 33},
                                {145, 42},  {185, 57},  {202, 58},  {232, 48},  {275, 21},  {320, 8},
                                {362, 4},   {402, 9},   {436, 33},  {452, 72},  {458, 120}, {459, 169}};
    std::vector<QPointF> all = top;
    for (int i = static_cast<int>(top.size()) - 2; i >= 1; --i) all.push_back({top[i].x(), 2 * kBodyMidY - top[i].y()});
    return SmoothClosedPath(all);
}

void DrawGrain(QPainter& p, const QRectF& area, const QColor& base, quint32 seed, double minGap, double maxGap)
{
    QRandomGenerator rng(seed);
    for (double y = area.top(); y < area.bottom(); y += minGap + rng.generateDouble() * (maxGap - minGap)) {
        QColor c = base;
        c.setAlpha(25 + rng.bounded(45));
        p.setPen(QPen(c, 0.35 + rng.generateDouble() * 0.5));
        QPainterPath line;
        line.moveTo(area.left(), y);
        const double wave = rng.generateDouble() * 1.2;
        for (double x = area.left(); x <= area.right(); x += 20) line.lineTo(x, y + wave * std::sin(x / 57.0 + y));
        p.drawPath(line);
    }
}

void DrawRosette(QPainter& p)
{
    const QPointF c(kHoleX, kBodyMidY);
    auto ring = [&](double r, const QColor& col) {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(c, r, r);
    };
    ring(61, QColor(60, 34, 18));
    ring(59, kBinding);
    ring(57.5, QColor(60, 34, 18));
    // The mosaic band: small tiles in three woods, repeated round the circle.
    const QColor tiles[] = {QColor(38, 92, 64), kBinding, QColor(150, 52, 36), kBinding};
    constexpr double kPi = 3.14159265358979;
    const int n = 96;
    for (int i = 0; i < n; ++i) {
        for (int band = 0; band < 3; ++band) {
            const double r0 = 48.5 + 3.0 * band, r1 = r0 + 3.0;
            const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
            QPainterPath tile;
            tile.moveTo(c + QPointF(r0 * std::cos(a0), r0 * std::sin(a0)));
            tile.lineTo(c + QPointF(r1 * std::cos(a0), r1 * std::sin(a0)));
            tile.lineTo(c + QPointF(r1 * std::cos(a1), r1 * std::sin(a1)));
            tile.lineTo(c + QPointF(r0 * std::cos(a1), r0 * std::sin(a1)));
            tile.closeSubpath();
            p.fillPath(tile, tiles[(i + band) % 4]);
        }
    }
    ring(48.5, QColor(60, 34, 18));
    ring(47, kBinding);
    ring(45.5, QColor(60, 34, 18));
    // The sound hole, with a glimpse of the back inside.
    QRadialGradient inside(c + QPointF(12, 10), 50);
    inside.setColorAt(0, QColor(70, 44, 24));
    inside.setColorAt(1, QColor(18, 10, 6));
    p.setBrush(inside);
    p.drawEllipse(c, 44, 44);
}

void DrawBridge(QPainter& p)
{
    // Wings taper out from the tie block, rosewood with a lighter edge.
    QPainterPath bridge;
    bridge.moveTo(286, 108);
    bridge.cubicTo(296, 112, 300, 114, 311, 114);
    bridge.lineTo(333, 114);
    bridge.cubicTo(336, 114, 337, 117, 337, 120);
    bridge.lineTo(337, 218);
    bridge.cubicTo(337, 221, 336, 224, 333, 224);
    bridge.lineTo(311, 224);
    bridge.cubicTo(300, 224, 296, 226, 286, 230);
    bridge.cubicTo(283, 200, 283, 138, 286, 108);
    QLinearGradient wood(286, 0, 337, 0);
    wood.setColorAt(0, QColor(96, 54, 28));
    wood.setColorAt(0.5, kRosewood);
    wood.setColorAt(1, QColor(58, 30, 14));
    p.setPen(QPen(QColor(40, 20, 8), 0.8));
    p.setBrush(wood);
    p.drawPath(bridge);
    // Tie-block inlay matching the rosette.
    for (int i = 0; i < 24; ++i) {
        const QColor c = (i % 2) ? QColor(38, 92, 64) : QColor(150, 52, 36);
        p.fillRect(QRectF(322, 122 + 4 * i, 6, 4), c);
        p.fillRect(QRectF(322, 122 + 4 * i, 6, 0.6), kBinding);
    }
    // Saddle: strings leave the view's drawing here.
    p.setPen(QPen(QColor(170, 160, 140), 0.5));
    p.setBrush(QColor(248, 242, 228));
    p.drawRoundedRect(QRectF(kSaddleX - 2, 132, 5, 74), 1.5, 1.5);
    // Strings from the saddle to their knots on the tie block.
    for (int i = 0; i < 6; ++i) {
        const double y = kStringY0 + 10 * i;
        const bool bass = i >= 3;
        const QColor col = bass ? kSilver : kBronze.lighter(130);
        p.setPen(QPen(col, bass ? 2.0 : 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(kSaddleX, y), QPointF(319, y));
        p.setPen(QPen(col.darker(120), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(315, y - 3.2, 6, 6.4));
        p.drawLine(QPointF(319, y + 3), QPointF(331, y + 2.4));
    }
}

}  // namespace

QImage GuitarBody()
{
    Supersampled s(461, 338, kScale, Qt::white);
    QPainter& p = s.Painter();
    const QPainterPath outline = BodyOutline();
    // A soft shadow gives the body some depth against the white window.
    p.fillPath(outline.translated(2.0, 2.5), QColor(0, 0, 0, 40));
    QRadialGradient spruce(QPointF(250, 160), 300);
    spruce.setColorAt(0, QColor(243, 219, 164));
    spruce.setColorAt(0.7, QColor(232, 198, 132));
    spruce.setColorAt(1, QColor(205, 160, 92));
    p.fillPath(outline, spruce);
    p.save();
    p.setClipPath(outline);
    DrawGrain(p, QRectF(0, 0, 461, 338), QColor(150, 100, 40), 144, 2.0, 5.0);
    p.restore();
    // Binding and purfling along the edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 38, 18), 3.0));
    p.drawPath(outline);
    p.setPen(QPen(kBinding, 1.2));
    QTransform inset;
    inset.translate(230.5, kBodyMidY);
    inset.scale(0.984, 0.978);
    inset.translate(-230.5, -kBodyMidY);
    p.drawPath(inset.map(outline));
    DrawRosette(p);
    DrawBridge(p);
    return s.Finish().convertToFormat(QImage::Format_RGB32);
}

QImage GuitarHead()
{
    // Head coordinates: the nut is at x = 176..184 and the strings at y = 29 + 10 i.
    Supersampled s(184, 108, kScale, Qt::white);
    QPainter& p = s.Painter();
    const double rollerX[3] = {48, 88, 128};
    // Tuner buttons and shafts, three on each side, behind the plates.
    for (double x : rollerX) {
        for (bool upper : {true, false}) {
            const double edge = upper ? 17 : 91;
            const double tip = upper ? 2 : 106;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(196, 164, 72));
            const double shaftFrom = upper ? tip + 9 : edge, shaftTo = upper ? edge : tip - 9;
            p.drawRect(QRectF(x - 1.6, shaftFrom, 3.2, shaftTo - shaftFrom));
            QRadialGradient pearl(QPointF(x - 2, (upper ? tip + 4 : tip - 6)), 9);
            pearl.setColorAt(0, QColor(255, 253, 246));
            pearl.setColorAt(1, QColor(214, 204, 182));
            p.setBrush(pearl);
            p.setPen(QPen(QColor(150, 136, 110), 0.7));
            p.drawRoundedRect(QRectF(x - 6.5, upper ? tip : tip - 11, 13, 11), 4, 4);
        }
    }
    // The head plate with a scooped crest at its end.
    QPainterPath head;
    head.moveTo(184, 21);
    head.lineTo(30, 16);
    head.cubicTo(16, 16, 10, 12, 4, 20);
    head.cubicTo(10, 34, 14, 44, 14, 54);
    head.cubicTo(14, 64, 10, 74, 4, 88);
    head.cubicTo(10, 96, 16, 92, 30, 92);
    head.lineTo(184, 87);
    head.closeSubpath();
    QLinearGradient veneer(0, 16, 0, 92);
    veneer.setColorAt(0, QColor(92, 52, 28));
    veneer.setColorAt(0.5, QColor(110, 64, 34));
    veneer.setColorAt(1, QColor(80, 44, 22));
    p.setPen(QPen(QColor(44, 22, 10), 1.0));
    p.setBrush(veneer);
    p.drawPath(head);
    p.save();
    p.setClipPath(head);
    DrawGrain(p, QRectF(0, 14, 184, 80), QColor(40, 18, 6), 145, 1.5, 3.5);
    p.restore();
    // Brass side plates of the machines with their screws.
    for (double y : {18.5, 84.5}) {
        QLinearGradient brass(0, y, 0, y + 5);
        brass.setColorAt(0, QColor(236, 206, 112));
        brass.setColorAt(1, QColor(170, 134, 52));
        p.setPen(QPen(QColor(120, 92, 30), 0.5));
        p.setBrush(brass);
        p.drawRoundedRect(QRectF(30, y, 126, 5), 2, 2);
        for (double x : {34.0, 68.0, 108.0, 152.0}) {
            p.setBrush(QColor(150, 118, 40));
            p.drawEllipse(QPointF(x, y + 2.5), 1.3, 1.3);
        }
    }
    // The two slots with the rollers across them.
    for (double top : {26.0, 62.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 14, 8));
        p.drawRoundedRect(QRectF(36, top, 110, 20), 9, 9);
        for (double x : rollerX) {
            QLinearGradient roll(x - 3.5, 0, x + 3.5, 0);
            roll.setColorAt(0, QColor(200, 190, 168));
            roll.setColorAt(0.5, QColor(252, 248, 236));
            roll.setColorAt(1, QColor(190, 178, 150));
            p.setBrush(roll);
            p.drawRect(QRectF(x - 3.5, top, 7, 20));
        }
    }
    // Strings from the nut into the slots, each wound round its roller.
    for (int i = 0; i < 6; ++i) {
        const double y = 29 + 10 * i;
        const bool upperSlot = i < 3;
        const double slotMid = upperSlot ? 36 : 72;
        const double x = rollerX[upperSlot ? i : 5 - i];  // first and sixth strings go furthest
        const bool bass = i >= 3;
        const QColor col = bass ? kSilver : kBronze.lighter(130);
        p.setPen(QPen(col, bass ? 2.0 : 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(177, y), QPointF(x + 3.5, slotMid));
        p.setPen(QPen(col.darker(115), 1.1));
        for (int turn = -2; turn <= 2; ++turn)
            p.drawLine(QPointF(x - 3.5, slotMid + 2.4 * turn - 0.8), QPointF(x + 3.5, slotMid + 2.4 * turn + 0.8));
    }
    // The nut itself is drawn by the view; leave the last pixels for it.
    return s.Finish().convertToFormat(QImage::Format_RGB32);
}

}  // namespace art
