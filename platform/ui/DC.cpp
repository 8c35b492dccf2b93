/*
 * A device context that draws into a shared 32-bit QImage. The pen, brush and font selected into
 * it decide outline, fill and text. Lines, rectangles, fills, pixels and copies write scan lines
 * directly, clipped to the image, while Ellipse and TextOut go through QPainter with antialiasing
 * off. Each Select call stores the replaced object in a list kept per type and returns a pointer
 * to that copy, so the caller can select it back. A memory context has an image only once a bitmap
 * is selected or AttachImage is called; without one, drawing does nothing or returns FALSE.
 */
#include "platform/ui/DC.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/ui/Wnd.h"

namespace {

QRgb ToRgb(COLORREF c)
{
    // qRgb sets alpha to 255, so every written pixel is opaque.
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromRgb(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool IsNullPen(const CPen& pen)
{
    // A pen with no data counts as null, as does one of style PS_NULL; outlines are then skipped.
    return !pen.m_data || (pen.m_data->nStyle & PS_STYLE_MASK) == PS_NULL;
}

bool IsNullBrush(const CBrush& brush)
{
    // A brush with no data counts as null, as does one marked bNull; fills are then skipped.
    return !brush.m_data || brush.m_data->bNull;
}

// The Qt font of a font description; the default face stands in for an empty name.
QFont ToQFont(const LOGFONT& lf)
{
    QFont font;
    if (lf.lfFaceName[0]) font.setFamily(QString::fromUtf8(lf.lfFaceName));
    if (lf.lfPitchAndFamily & FIXED_PITCH) font.setFixedPitch(true);
    // A negative height is used directly as the pixel size. A positive height is scaled by 7/8, so
    // 16 gives 14. Zero gives 16.
    font.setPixelSize(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? lf.lfHeight * 7 / 8 : 16);
    // A weight of 0 means FW_NORMAL, and the result is kept within 100..900, so 1000 becomes 900.
    font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(lf.lfWeight ? lf.lfWeight : FW_NORMAL, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // No antialiasing and full hinting keep the glyphs to whole pixels, like the rest of the
    // drawing.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace

CDC::CDC()
{
    // Starting with a stock pen, brush and font means TextOut always has a font description to
    // read.
    m_pen.CreateStockObject(BLACK_PEN);
    m_brush.CreateStockObject(WHITE_BRUSH);
    m_font.CreateStockObject(SYSTEM_FONT);
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // The argument is ignored. Dropping the image means drawing has no effect until a bitmap is
    // selected.
    m_bMemory = true;
    m_image.reset();
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    m_image.reset();
    m_bitmap.DeleteObject();
    return TRUE;
}

void CDC::AttachImage(std::shared_ptr<QImage> image)
{
    m_image = std::move(image);
}

template <class T>
T* CDC::Remember(const T& obj)
{
    if constexpr (std::is_same_v<T, CPen>) return &m_oldPens.emplace_back(obj);
    else if constexpr (std::is_same_v<T, CBrush>) return &m_oldBrushes.emplace_back(obj);
    else if constexpr (std::is_same_v<T, CFont>) return &m_oldFonts.emplace_back(obj);
    else return &m_oldBitmaps.emplace_back(obj);
}

template <class T>
T* CDC::Select(T& current, T* pNew)
{
    if (!pNew || pNew->IsNull()) return nullptr;
    // A null pointer or an empty object leaves the selection as it is and returns nullptr.
    // Otherwise the data is shared, not copied.
    T* old = Remember(current);
    current.m_data = pNew->m_data;
    return old;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return Select(m_pen, pPen);
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return Select(m_brush, pBrush);
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return Select(m_font, pFont);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // Only a memory context takes a bitmap, and a null one only as the restore of the first.
    if (!m_bMemory || !pBitmap) return nullptr;
    CBitmap* old = Remember(m_bitmap);
    m_bitmap.m_data = pBitmap->m_data;
    // The drawing target follows the bitmap, so selecting a bitmap without data leaves the context
    // with no image.
    m_image = m_bitmap.m_data ? m_bitmap.m_data->image : nullptr;
    return old;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    CPen pen;
    // Pen, brush and font are tried in that order, and the first type whose stock set has nIndex
    // is the one selected.
    if (pen.CreateStockObject(nIndex)) return SelectObject(&pen);
    CBrush brush;
    if (brush.CreateStockObject(nIndex)) return SelectObject(&brush);
    CFont font;
    if (font.CreateStockObject(nIndex)) return SelectObject(&font);
    return nullptr;
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_pos;
    m_pos = CPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    if (m_image && !IsNullPen(m_pen)) {
        const PenData& pen = *m_pen.m_data;
        // Widths 0 and 1 both take the one-pixel walk.
        if (pen.nWidth <= 1) DrawThinSegment(m_pos.x, m_pos.y, x, y, pen.crColor);
        else DrawThickSegment(m_pos.x, m_pos.y, x, y, pen);
    }
    // The position advances even when nothing is drawn.
    m_pos = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    if (!lpPoints || nCount < 2) return FALSE;
    // The current position is put back afterwards, so Polyline never moves it.
    const CPoint saved = m_pos;
    MoveTo(lpPoints[0].x, lpPoints[0].y);
    for (int i = 1; i < nCount; ++i) LineTo(lpPoints[i].x, lpPoints[i].y);
    m_pos = saved;
    return TRUE;
}

void CDC::FillClipped(int l, int t, int r, int b, COLORREF c)
{
    if (!m_image) return;
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, m_image->width());
    b = std::min(b, m_image->height());
    const QRgb rgb = ToRgb(c);
    for (int y = t; y < b; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
        // The fill covers the half-open range [l, r) x [t, b). Taking std::max(l, r) makes an
        // inverted range empty: l=5, r=3 fills nothing.
        std::fill(line + l, line + std::max(l, r), rgb);
    }
}

// One-pixel line by Bresenham's walk; the end point is left out.
void CDC::DrawThinSegment(int x0, int y0, int x1, int y1, COLORREF c)
{
    // For example, (0,0) to (3,1) plots (0,0), (1,0) and (2,1). A zero-length segment plots
    // nothing.
    const QRgb rgb = ToRgb(c);
    const int w = m_image->width();
    const int h = m_image->height();
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        // Pixels outside the image are skipped, but the walk goes on.
        if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h) reinterpret_cast<QRgb*>(m_image->scanLine(y0))[x0] = rgb;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// A wide line centred on the segment: every pixel whose centre lies less than half the width away.
// Round ends by default, flat or square ends by the pen's end-cap style. An even width leans up
// and left, as a width of 2 cannot be centred on a pixel row.
void CDC::DrawThickSegment(int x0, int y0, int x1, int y1, const PenData& pen)
{
    const double half = pen.nWidth / 2.0;
    // With an even width the centre line moves half a pixel up and left. Width 2 on y=10 gives
    // ay=9.5, so rows 9 and 10 are within 1. Width 3 gives rows 9 to 11.
    const double shift = pen.nWidth % 2 ? 0.0 : 0.5;
    const double ax = x0 - shift, ay = y0 - shift, bx = x1 - shift, by = y1 - shift;
    const double vx = bx - ax, vy = by - ay;
    const double len2 = vx * vx + vy * vy;
    const int cap = pen.nStyle & PS_ENDCAP_MASK;
    // Square ends reach half the width beyond each end point, while flat ends stop at them.
    const double extend = cap == PS_ENDCAP_SQUARE ? half : 0.0;
    // Only the box around the segment, widened by the full width and clipped to the image, is
    // scanned.
    const int margin = pen.nWidth;
    const int l = std::max(std::min(x0, x1) - margin, 0);
    const int r = std::min(std::max(x0, x1) + margin, m_image->width() - 1);
    const int t = std::max(std::min(y0, y1) - margin, 0);
    const int b = std::min(std::max(y0, y1) + margin, m_image->height() - 1);
    const QRgb rgb = ToRgb(pen.crColor);
    const double len = std::sqrt(len2);
    auto inside = [&](int px, int py) {
        const double wx = px - ax, wy = py - ay;
        // A zero-length segment draws a round dot only with round ends; other end styles draw
        // nothing.
        if (len2 == 0) return cap == PS_ENDCAP_ROUND && wx * wx + wy * wy < half * half;
        if (cap == PS_ENDCAP_ROUND) {
            // Round ends test the distance to the nearest point of the segment, with the
            // projection clamped to its two ends.
            const double s = std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0);
            const double dx = wx - s * vx, dy = wy - s * vy;
            return dx * dx + dy * dy < half * half;
        }
        // Flat and square ends test the position along the line, half-open at the far end, and the
        // distance across it.
        const double along = (wx * vx + wy * vy) / len;
        const double across = std::abs(wx * vy - wy * vx) / len;
        return along >= -extend && along < len + extend && across < half;
    };
    // Strings and frets are horizontal or vertical: between the two ends a pixel is inside exactly
    // when its distance across the line is under half the width, so only the ends need the test.
    const bool bAxis = len2 > 0 && cap != PS_ENDCAP_FLAT;  // a flat end leaves out its last pixel
    const bool bHorizontal = bAxis && y0 == y1, bVertical = bAxis && x0 == x1;
    for (int py = t; py <= b; ++py) {
        auto* line = reinterpret_cast<QRgb*>(m_image->scanLine(py));
        if (bHorizontal || bVertical) {
            const double across = bHorizontal ? py - ay : 0;
            // For a vertical line, bodyL = r + 1 makes the span branch unreachable, and its rows
            // use bRowInBody instead.
            const int bodyL = bHorizontal ? static_cast<int>(std::ceil(std::min(ax, bx))) : r + 1;
            const int bodyR = bHorizontal ? std::min(static_cast<int>(std::floor(std::max(ax, bx))), r) : r;
            const bool bRowInBody = bVertical && py >= std::min(ay, by) && py <= std::max(ay, by);
            for (int px = l; px <= r; ++px) {
                if (px >= bodyL && px <= bodyR) {
                    if (across * across < half * half) std::fill(line + px, line + bodyR + 1, rgb);
                    // The span has been handled whole, so the loop skips past it.
                    px = bodyR;
                } else if (bRowInBody) {
                    if ((px - ax) * (px - ax) < half * half) line[px] = rgb;
                } else if (inside(px, py)) {
                    line[px] = rgb;
                }
            }
            continue;
        }
        for (int px = l; px <= r; ++px)
            if (inside(px, py)) line[px] = rgb;
    }
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    const bool noPen = IsNullPen(m_pen);
    if (noPen) {
        // Without an outline the filled area is one pixel smaller, as in the system's rule.
        --r;
        --b;
    }
    if (!IsNullBrush(m_brush)) FillClipped(l, t, r, b, m_brush.m_data->crColor);
    if (!noPen) {
        // The outline band is limited to half the box, so a width-8 pen on a 10-wide box gives 5
        // and the bands cover it whole.
        const int w = std::min({m_pen.m_data->nWidth, (r - l + 1) / 2, (b - t + 1) / 2});
        const COLORREF c = m_pen.m_data->crColor;
        FillClipped(l, t, r, t + w, c);
        FillClipped(l, b - w, r, b, c);
        FillClipped(l, t, l + w, b, c);
        FillClipped(r - w, t, r, b, c);
    }
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!m_image) return FALSE;
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    // A box narrower or shorter than one pixel draws nothing but still succeeds.
    if (r - l < 1 || b - t < 1) return TRUE;
    QPainter p(m_image.get());
    p.setRenderHint(QPainter::Antialiasing, false);
    if (IsNullPen(m_pen)) p.setPen(Qt::NoPen);
    else p.setPen(QPen(QColor(ToRgb(m_pen.m_data->crColor)), 0));
    if (IsNullBrush(m_brush)) p.setBrush(Qt::NoBrush);
    else p.setBrush(QColor(ToRgb(m_brush.m_data->crColor)));
    p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    return TRUE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (lpRect && pBrush && !IsNullBrush(*pBrush))
        FillClipped(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, pBrush->m_data->crColor);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (lpRect) FillClipped(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    FillClipped(x, y, x + cx, y + cy, clr);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    // Out of range, or with no image, the result has all bits set and nothing is written.
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height()) return static_cast<COLORREF>(-1);
    reinterpret_cast<QRgb*>(m_image->scanLine(y))[x] = ToRgb(crColor);
    return crColor;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height()) return static_cast<COLORREF>(-1);
    return FromRgb(reinterpret_cast<const QRgb*>(m_image->constScanLine(y))[x]);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD)
{
    // The raster operation is ignored: the source pixels are copied as they are.
    if (!m_image || !pSrcDC || !pSrcDC->m_image) return FALSE;
    const QImage& src = *pSrcDC->m_image;
    // Clip against both images, moving source and destination together.
    if (x < 0) { nWidth += x; xSrc -= x; x = 0; }
    if (y < 0) { nHeight += y; ySrc -= y; y = 0; }
    if (xSrc < 0) { nWidth += xSrc; x -= xSrc; xSrc = 0; }
    if (ySrc < 0) { nHeight += ySrc; y -= ySrc; ySrc = 0; }
    nWidth = std::min({nWidth, m_image->width() - x, src.width() - xSrc});
    nHeight = std::min({nHeight, m_image->height() - y, src.height() - ySrc});
    if (nWidth <= 0 || nHeight <= 0) return TRUE;
    for (int row = 0; row < nHeight; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(ySrc + row)) + xSrc;
        auto* to = reinterpret_cast<QRgb*>(m_image->scanLine(y + row)) + x;
        std::memmove(to, from, static_cast<size_t>(nWidth) * sizeof(QRgb));
    }
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString)
{
    // strlen counts bytes, and TextOut reads those bytes as UTF-8.
    return TextOut(x, y, lpszString, lpszString ? static_cast<int>(std::strlen(lpszString)) : 0);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!m_image || !lpszString || nCount <= 0) return FALSE;
    const LOGFONT& lf = m_font.m_data->lf;
    const QFont font = ToQFont(lf);
    const QString text = QString::fromUtf8(lpszString, nCount);
    const QFontMetrics fm(font);
    QPainter p(m_image.get());
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.translate(x, y);
    // Escapement is in tenths of a degree. Negating it turns the text counterclockwise on the
    // y-down image, so 900 makes it run upward.
    p.rotate(-lf.lfEscapement / 10.0);
    // In opaque mode the text's advance width by the font height is filled first, turned with the
    // text.
    if (m_nBkMode == OPAQUE) p.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), QColor(ToRgb(m_crBk)));
    p.setFont(font);
    p.setPen(QColor(ToRgb(m_crText)));
    // y is the top of the text cell, while drawText takes a baseline, so the ascent is added.
    p.drawText(0, fm.ascent(), text);
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    // Each setter returns the value it replaces.
    return std::exchange(m_crText, crColor);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(m_crBk, crColor);
}

int CDC::SetBkMode(int nBkMode)
{
    return std::exchange(m_nBkMode, nBkMode);
}
