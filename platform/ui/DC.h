#pragma once
// A device context drawing into an image with the pixel rules of the classic Windows drawing
// interface: no antialiasing; rectangles and ellipses cover left..right-1 and top..bottom-1 with
// the outline inside; LineTo leaves out its end point; wide pens are centred on the line.
#include <deque>
#include <functional>
#include <memory>

#include "platform/ui/Gdi.h"

class CWnd;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context that draws into the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Selection returns the object selected before, for restoring it; the pointer stays valid
    // for the life of this context.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Selects a stock pen, brush or font; returns the previous object of that kind.
    CGdiObject* SelectStockObject(int nIndex);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);

    // Text with its cell's top-left at (x, y), turned by the font's escapement.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, LPCTSTR lpszString);
    CSize GetTextExtent(LPCTSTR lpszString) const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);
    int SetBkMode(int nBkMode);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBkColor() const { return m_crBk; }
    int GetBkMode() const { return m_nBkMode; }

    // The image drawn into; null for a memory context without a bitmap.
    QImage* GetImage() const;

protected:
    friend class CWnd;
    friend class CView;
    // Draws into image from now on (a window's backing image or a bitmap's).
    void AttachImage(std::shared_ptr<QImage> image);

private:
    template <class T>
    T* Remember(const T& obj);
    template <class T>
    T* Select(T& current, T* pNew);
    void DrawThickSegment(int x0, int y0, int x1, int y1, const PenData& pen);
    void DrawThinSegment(int x0, int y0, int x1, int y1, COLORREF c);
    void FillClipped(int l, int t, int r, int b, COLORREF c);

    std::shared_ptr<QImage> m_image;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
    CBitmap m_bitmap;
    CPoint m_pos;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBk = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
    bool m_bMemory = false;
    // The objects handed back by SelectObject.
    std::deque<CPen> m_oldPens;
    std::deque<CBrush> m_oldBrushes;
    std::deque<CFont> m_oldFonts;
    std::deque<CBitmap> m_oldBitmaps;
};

// A context on a window's backing image, released when it goes out of scope.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    CWnd* m_pWnd;
};
