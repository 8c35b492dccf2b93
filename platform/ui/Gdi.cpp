/*
 * Creates the pen, brush, font and bitmap descriptions that a device context draws with. Each
 * Create call replaces the object's shared description with a new one, and stock objects are built
 * from fixed values rather than looked up. Bitmaps are Qt images, either decoded from resources or
 * freshly allocated.
 */
#include "platform/ui/Gdi.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/ResourceImage.h"

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // Widths below 1, such as 0, become 1, so a pen always draws at least one pixel wide unless
    // its style is PS_NULL.
    m_data = std::make_shared<const PenData>(PenData{nPenStyle, std::max(nWidth, 1), crColor});
    return TRUE;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush)
{
    if (!pLogBrush) return FALSE;
    // A null-style brush turns the pen into PS_NULL; the brush's other styles only lend their
    // colour.
    const int style = pLogBrush->lbStyle == BS_NULL ? PS_NULL : nPenStyle;
    return CreatePen(style, nWidth, pLogBrush->lbColor);
}

BOOL CPen::CreateStockObject(int nIndex)
{
    switch (nIndex) {
    case WHITE_PEN: return CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return CreatePen(PS_NULL, 1, RGB(0, 0, 0));
    default: return FALSE;
    }
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    m_data = std::make_shared<const BrushData>(BrushData{false, crColor});
    return TRUE;
}

BOOL CBrush::CreateStockObject(int nIndex)
{
    static constexpr COLORREF kGreys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                          RGB(64, 64, 64), RGB(0, 0, 0)};
    // The index selects the grey directly, which relies on WHITE_BRUSH through BLACK_BRUSH being 0
    // to 4 in order.
    if (nIndex >= WHITE_BRUSH && nIndex <= BLACK_BRUSH) return CreateSolidBrush(kGreys[nIndex]);
    if (nIndex != NULL_BRUSH) return FALSE;
    // A null brush fills nothing, so its colour is unused.
    m_data = std::make_shared<const BrushData>(BrushData{true, 0});
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont) return FALSE;
    m_data = std::make_shared<const FontData>(FontData{*lpLogFont});
    return TRUE;
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC*)
{
    if (!lpLogFont) return FALSE;
    LOGFONT lf = *lpLogFont;
    // Tenths of a point at 96 dots per inch, as a character height.
    lf.lfHeight = -((lf.lfHeight * 96 + 360) / 720);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfHeight = nPointSize;
    lf.lfCharSet = DEFAULT_CHARSET;
    // lf was zeroed and at most LF_FACESIZE - 1 bytes are copied, so the face name keeps its
    // terminator even when it is cut short.
    if (lpszFaceName) std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreateStockObject(int nIndex)
{
    if (nIndex != SYSTEM_FONT && nIndex != DEFAULT_GUI_FONT) return FALSE;
    LOGFONT lf{};
    // The system font is 16-pixel bold and the GUI font 12-pixel normal weight.
    lf.lfHeight = nIndex == SYSTEM_FONT ? -16 : -12;
    lf.lfWeight = nIndex == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
    return CreateFontIndirect(&lf);
}

QImage LoadResourceImage(UINT nIDResource, const char* pszType)
{
    HRSRC res = FindResource(AfxGetResourceHandle(), static_cast<int>(nIDResource), pszType);
    QImage image;
    // The image format is detected from the resource's bytes; a missing or undecodable resource
    // leaves the image null.
    if (res) image.loadFromData(LockResource(LoadResource(AfxGetResourceHandle(), res)),
                                static_cast<int>(SizeofResource(AfxGetResourceHandle(), res)));
    return image;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    const QImage image = LoadResourceImage(nIDResource);
    if (image.isNull()) return FALSE;
    // A bitmap has no transparency: transparent parts show white, as on the window's background.
    auto opaque = std::make_shared<QImage>(image.size(), QImage::Format_RGB32);
    opaque->fill(Qt::white);
    // The resource is painted over the white fill, so partly transparent pixels blend with white.
    QPainter(opaque.get()).drawImage(0, 0, image);
    m_data = std::make_shared<BitmapData>(BitmapData{std::move(opaque)});
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    // Zero or negative sizes fail and leave any earlier bitmap in place.
    if (nWidth <= 0 || nHeight <= 0) return FALSE;
    auto image = std::make_shared<QImage>(nWidth, nHeight, QImage::Format_RGB32);
    image->fill(Qt::black);
    m_data = std::make_shared<BitmapData>(BitmapData{std::move(image)});
    return TRUE;
}
