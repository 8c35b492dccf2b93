/*
 * Drawing helpers for generated images. SmoothStroke turns a few width-carrying knots into a dense
 * Catmull-Rom curve, and PaintStroke draws that curve as overlapping round dabs. SmoothClosedPath
 * builds a closed Bézier loop through points, and Supersampled draws at a multiple of the target
 * size and shrinks the result for antialiasing. PixelText stamps a tiny five-row font, and Save
 * writes a PNG or ends the process.
 */
#include "ArtKit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace art {

std::vector<Knot> SmoothStroke(const std::vector<Knot>& k, int samplesPerSpan)
{
    std::vector<Knot> out;
    // With fewer than two knots there is no span, so the input comes back unchanged.
    if (k.size() < 2) return k;
    // Clamping repeats the first and last knots as their own outer neighbours, so the end spans
    // still have four control points.
    auto at = [&](int i) { return k[std::clamp<int>(i, 0, static_cast<int>(k.size()) - 1)]; };
    for (int i = 0; i + 1 < static_cast<int>(k.size()); ++i) {
        const Knot p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int s = 0; s < samplesPerSpan; ++s) {
            const double t = static_cast<double>(s) / samplesPerSpan, t2 = t * t, t3 = t2 * t;
            auto cr = [&](double a, double b, double c, double d) {
                // At t = 0 this yields b and at t = 1 it yields c, so each span runs from p1
                // towards p2, with p2 itself left to the next span. Three knots at 4 samples give
                // 2 × 4 + 1 = 9 points.
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y), p1.w + (p2.w - p1.w) * t});
        }
    }
    out.push_back(k.back());
    return out;
}

void PaintStroke(QPainter& p, const std::vector<Knot>& pts, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (size_t i = 0; i < pts.size(); ++i) {
        // Fill the gap to the next dab so fast parts of the curve stay solid.
        const Knot a = pts[i];
        const Knot b = i + 1 < pts.size() ? pts[i + 1] : a;
        // One dab per quarter unit of distance: a gap of 1 unit gives 1 + 4 = 5 dabs. The last
        // point pairs with itself and gets a single dab, with a radius of half its width.
        const int steps = 1 + static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 0.25);
        for (int s = 0; s < steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double r = (a.w + (b.w - a.w) * t) / 2;
            p.drawEllipse(QPointF(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t), r, r);
        }
    }
    p.restore();
}

QPainterPath SmoothClosedPath(const std::vector<QPointF>& pts)
{
    QPainterPath path;
    const int n = static_cast<int>(pts.size());
    // pts must not be empty.
    path.moveTo(pts[0]);
    for (int i = 0; i < n; ++i) {
        const QPointF p0 = pts[(i - 1 + n) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
        // These are the Catmull-Rom tangents written as cubic Bézier control points, so the path
        // passes through every point, with indices wrapping around the loop.
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    path.closeSubpath();
    return path;
}

Supersampled::Supersampled(int w, int h, int scale, const QColor& background)
    : m_big(w * scale, h * scale, QImage::Format_ARGB32), m_w(w), m_h(h)
{
    m_big.fill(background);
    m_painter.begin(&m_big);
    m_painter.setRenderHint(QPainter::Antialiasing);
    // Callers draw in w × h coordinates; the scale maps them onto the larger image.
    m_painter.scale(scale, scale);
}

QImage Supersampled::Finish()
{
    m_painter.end();
    // Finish ends the painter, so it is called once, after all drawing.
    return m_big.scaled(m_w, m_h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {
struct Glyph {
    char c;
    const char* rows[5];  // all rows of one glyph have the same width
};
// Characters not listed here are skipped without moving x. 'N' is four columns wide and the other
// glyphs three.
constexpr Glyph kFont[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'6', {".##", "#..", "###", "#.#", "###"}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
};
}  // namespace

void PixelText(QImage& img, int x, int y, const char* text, QRgb colour)
{
    for (; *text; ++text) {
        for (const Glyph& g : kFont) {
            if (g.c != *text) continue;
            const int width = static_cast<int>(std::strlen(g.rows[0]));
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < width; ++c)
                    if (g.rows[r][c] == '#' && img.rect().contains(x + c, y + r)) img.setPixel(x + c, y + r, colour);
            // Glyphs are one column apart; pixels outside the image are dropped.
            x += width + 1;
        }
    }
}

void Save(const QImage& img, const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name;
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.toLocal8Bit().constData());
        // A failed write ends the whole program with status 1.
        std::exit(1);
    }
}

}  // namespace art
