/*
 * Declares the Windows-style geometry values, colour packing, pen, brush, font and stock-object
 * constants, and the drawing-object classes. Each drawing object holds a shared pointer to its
 * description, so copies share one description and a later Create or DeleteObject only rebinds the
 * object it is called on. Every class reports IsNull until a Create call succeeds and again after
 * DeleteObject.
 */
#pragma once
// Geometry, colours and the drawing objects of the window layer. The objects are values that
// share their description: a pen stays valid inside a device context after the CPen is gone.
#include <memory>
#include <string>

#include "platform/core/WinTypes.h"

class QImage;

using COLORREF = DWORD;
constexpr COLORREF RGB(int r, int g, int b)
{
    // Red goes in the low byte, then green, then blue, so RGB(1, 2, 3) is 0x030201; components
    // above 255 are cut to their low eight bits.
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct POINT {
    LONG x, y;
};
struct SIZE {
    LONG cx, cy;
};
struct RECT {
    LONG left, top, right, bottom;
};

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
    friend constexpr bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    friend constexpr bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

// right and bottom lie just outside the rectangle.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Negative when right lies left of left; IsRectEmpty treats such a rectangle as empty.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    constexpr BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Half-open: in CRect(0, 0, 10, 10), the point (9, 9) lies inside and (10, 0) outside.
    constexpr BOOL PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    // Grows every side outwards: CRect(10, 10, 20, 20) inflated by 2 and 3 becomes (8, 7, 22, 23);
    // negative values shrink it.
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    friend constexpr bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
// The round end cap, round join and cosmetic pen are the zero values, so a style that names none
// of them gets them.
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_ENDCAP_SQUARE = 0x00000100;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
// Masks that split a pen style into its end cap and its base style.
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_COSMETIC = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;
// The base style, such as PS_SOLID or PS_NULL, sits in the low four bits.
constexpr int PS_STYLE_MASK = 0x0000000F;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// Only lbStyle and lbColor are read when CPen makes a pen from a brush.
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::uintptr_t lbHatch;
};

// Font description.
constexpr int LF_FACESIZE = 32;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_MODERN = 0x30;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
struct LOGFONT {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height
    LONG lfWidth;
    LONG lfEscapement;  // tenths of a degree, counter-clockwise
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];  // UTF-8
};
using LPLOGFONT = LOGFONT*;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
// The brushes from WHITE_BRUSH to BLACK_BRUSH must stay consecutive from 0, because
// CBrush::CreateStockObject indexes its grey table with them.
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
// Hollow and null are the same brush, one that fills nothing.
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Raster operation and background modes.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

struct PenData {
    // CPen::CreatePen stores the style it is given without masking it.
    int nStyle;  // PS_ style with end-cap and geometric bits
    // At least 1 after CreatePen.
    int nWidth;
    COLORREF crColor;
};
struct BrushData {
    bool bNull;
    COLORREF crColor;
};
struct FontData {
    LOGFONT lf;
};
struct BitmapData {
    // Shared, so copies of a bitmap draw into one and the same image.
    std::shared_ptr<QImage> image;
};

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    // Frees the description; the object can be created again.
    virtual BOOL DeleteObject() = 0;
    virtual bool IsNull() const = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A failed creation leaves the pen null; IsNull tells.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    // A geometric pen of pLogBrush's colour (ExtCreatePen).
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush);
    BOOL CreateStockObject(int nIndex);
    BOOL DeleteObject() override { m_data.reset(); return TRUE; }
    bool IsNull() const override { return !m_data; }

    // Points to const, so a device context holding this description keeps it unchanged while the
    // pen is created anew.
    std::shared_ptr<const PenData> m_data;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Always succeeds, since a solid brush accepts any colour.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateStockObject(int nIndex);
    BOOL DeleteObject() override { m_data.reset(); return TRUE; }
    bool IsNull() const override { return !m_data; }

    std::shared_ptr<const BrushData> m_data;
};

class CDC;

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    // nPointSize in tenths of a point, at the screen's 96 dots per inch.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    // Reads lfHeight as tenths of a point and turns it into a pixel character height before
    // creating the font.
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
    // Only SYSTEM_FONT and DEFAULT_GUI_FONT are known; any other index fails and leaves the font
    // as it was.
    BOOL CreateStockObject(int nIndex);
    BOOL DeleteObject() override { m_data.reset(); return TRUE; }
    bool IsNull() const override { return !m_data; }

    std::shared_ptr<const FontData> m_data;
};

class CBitmap : public CGdiObject {
public:
    // Loads bitmap resource nIDResource (a PNG embedded as type "BITMAP").
    BOOL LoadBitmap(UINT nIDResource);
    // The device context is not consulted; the bitmap is always 32-bit RGB and starts black.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL DeleteObject() override { m_data.reset(); return TRUE; }
    bool IsNull() const override { return !m_data; }

    // Not const, unlike the pen, brush and font descriptions.
    std::shared_ptr<BitmapData> m_data;
};
