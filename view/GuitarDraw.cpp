/*
 * Draws the guitar on a device context from pictures, rectangles and pens, at positions held in
 * layout globals (g_nGuitarTop, string and mark coordinates). DrawGuitar calls ComputeGuitarLayout
 * and paints the whole instrument, while DrawStrings, DrawHand and DrawFinger paint the marks that
 * change as a song plays. EraseHandArea repaints the background under a hand span so those marks
 * can be drawn afresh. Where a function selects a pen, brush or font it restores the previous one,
 * and the marks index fixed tables only after range checks.
 */
#include "view/GuitarDraw.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "res/Resources.h"
#include "res/Texts.h"
#include "view/ArtBitmap.h"
#include "view/ViewLayout.h"

namespace {

constexpr int kStringPenWidth = 2;
constexpr int kHandWidth = 22;
constexpr int kBandAbove = 26;       // the hand band's area reaches this far above the guitar top
constexpr int kBodyBandSourceY = 111;  // the same area inside the body picture

// Marks outside the tables (bytes of a damaged track) are not drawn.
bool MarkInTable(int nFret, int nSlot) { return nFret >= -1 && nFret <= 19 && nSlot >= 0 && nSlot <= 9; }
// The string indices are 0 to 5; a finger list stops at the first entry outside that range.
bool IsString(int s) { return s >= 0 && s < 6; }

// Draws a line with a solid pen of the given width and colour, restoring the pen after.
void Line(CDC* pDC, int x0, int y0, int x1, int y1, CPen& pen)
{
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
    pDC->SelectObject(pOld);
}

// A pen with round ends and joins, as wide as the mark it draws.
CPen GeometricPen(int nWidth, COLORREF colour)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    CPen pen;
    pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, nWidth, &brush);
    return pen;
}

void DrawRestingStrings(CDC* pDC, int x0)
{
    CPen grey(PS_SOLID, kStringPenWidth, kStringAtRest);
    for (int i = 0; i < 6; ++i) Line(pDC, x0, g_nStringY[i], g_nStringEndX, g_nStringY[i], grey);
}

}  // namespace

// The pictures go down first and the board, strings and nut over them; the capo comes last so it
// covers the strings. The return value is always 0.
int DrawGuitar(CDC* pDC, int nClientHeight, int nCapo)
{
    ComputeGuitarLayout(nClientHeight);
    const int G = g_nGuitarTop;
    // Each CArtSource is a temporary released at the end of its statement, so only one picture is
    // selected at a time.
    CArtSource(pDC, IDB_GUITAR_BODY).Copy(kBodyLeft, G - kBodyTopAbove, kBodyWidth, kBodyHeight);
    CArtSource(pDC, IDB_RETURN_HINT).Copy(10, nClientHeight - 45, kHintWidth, kHintHeight);
    CArtSource(pDC, IDB_GUITAR_HEAD).Copy(1, G - kHeadTopAbove, kHeadWidth, kHeadHeight);
    DrawFingerboard(pDC, 1, 19);
    DrawRestingStrings(pDC, kNutRight);
    DrawNutAndDots(pDC);
    if (nCapo > 0) DrawCapo(pDC, nCapo);
    return 0;
}

int DrawFingerboard(CDC* pDC, int nFirstFret, int nCount)
{
    const int G = g_nGuitarTop;
    // The board starts kFretPitch * nFirstFret + 146 across. It is 64 pixels high, and each fret i
    // from 1 to nCount is a 3-pixel white bar from x0 - 2 + p*i to x0 + 1 + p*i.
    const int x0 = kFretPitch * nFirstFret + 146;
    CBrush board(kFingerboard);
    CBrush* pOld = pDC->SelectObject(&board);
    pDC->Rectangle(x0, G, x0 + kFretPitch * nCount, G + 64);
    CBrush white;
    white.CreateStockObject(WHITE_BRUSH);
    pDC->SelectObject(&white);
    for (int i = 1; i <= nCount; ++i) pDC->Rectangle(x0 - 2 + kFretPitch * i, G, x0 + 1 + kFretPitch * i, G + 64);
    pDC->SelectObject(pOld);
    return 0;
}

int DrawNutAndDots(CDC* pDC)
{
    const int G = g_nGuitarTop;
    // The nut is filled with whatever brush the DC holds, before the black brush is selected.
    pDC->Rectangle(177, G - 1, kNutRight, G + 65);
    CBrush black;
    black.CreateStockObject(BLACK_BRUSH);
    CBrush* pOld = pDC->SelectObject(&black);
    // The position dots sit just below the board, at frets 4, 6 and 11.
    for (int k : {4, 6, 11}) pDC->Ellipse(202 + kFretPitch * k, G + 69, 206 + kFretPitch * k, G + 73);
    pDC->SelectObject(pOld);
    return 0;
}

int DrawCapo(CDC* pDC, int nCapo)
{
    if (nCapo < 1) return 0;
    const int G = g_nGuitarTop;
    const int x = kFretPitch * nCapo;
    CBrush cyan(kCyan);
    CBrush* pOldBrush = pDC->SelectObject(&cyan);
    pDC->Rectangle(x + 151, G - 1, x + 179, G + 66);
    pDC->SelectObject(pOldBrush);
    LOGFONT lf = g_lfLabel;
    // The escapement is in tenths of a degree, so 900 turns the label through 90 degrees to run up
    // the capo.
    lf.lfHeight = 120;  // tenths of a point
    lf.lfEscapement = lf.lfOrientation = 900;
    CFont font;
    // If the font cannot be made, the capo block stays drawn without its label.
    if (!font.CreatePointFontIndirect(&lf, pDC)) return 0;
    CFont* pOldFont = pDC->SelectObject(&font);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(x + 157, G + 48, txtCapoLabel);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
    return 0;
}

int DrawStrings(CDC* pDC, int nSoundMask, const std::int8_t* pFrets, int nCapo)
{
    CPen grey(PS_SOLID, kStringPenWidth, kStringAtRest);
    CPen yellow(PS_SOLID, kStringPenWidth, kStringSounding);
    // The grey part of a string starts at the capo's fret, or at the nut when nCapo is 0.
    const int xc = kNutRight + kFretPitch * nCapo;
    for (int i = 0; i < 6; ++i) {
        const int y = g_nStringY[i];
        // Bit i of the mask sounds string i: 0b000101 sounds strings 0 and 2. A sounding string is
        // grey up to its fret and yellow beyond it.
        if (nSoundMask & (1 << i)) {
            const int xf = kNutRight + kFretPitch * pFrets[i];
            // A fret of 0 has no grey part, so the string shows yellow from the nut.
            if (pFrets[i] != 0) Line(pDC, xc, y, xf, y, grey);
            Line(pDC, xf, y, g_nStringEndX, y, yellow);
        } else {
            Line(pDC, xc, y, g_nStringEndX, y, grey);
        }
    }
    return 0;
}

int DrawHand(CDC* pDC, int nFirstFret, int nFirstSlot, int nLastFret, int nLastSlot)
{
    if (nFirstFret == kNoHand || nLastFret == kNoHand) return 0;
    if (!MarkInTable(nFirstFret, nFirstSlot) || !MarkInTable(nLastFret, nLastSlot)) return 0;
    // The table row is nFret + 1, mapping frets -1..19 to rows 0..20. The round caps reach half
    // the 22-pixel width past each endpoint, so moving both ends inward by 11 makes the band span
    // exactly from the first mark's left edge to the last mark's right edge.
    const int x0 = g_nMarkX[nFirstFret + 1][nFirstSlot] - g_nMarkWidth[nFirstSlot] / 2 + kHandWidth / 2;
    const int x1 = g_nMarkX[nLastFret + 1][nLastSlot] + g_nMarkWidth[nLastSlot] / 2 - kHandWidth / 2;
    CPen pen = GeometricPen(kHandWidth, kHand);
    Line(pDC, x0, g_nHandBandY, x1, g_nHandBandY, pen);
    return 0;
}

int DrawFinger(CDC* pDC, int nFret, int nSlot, const std::int8_t* pStrings, const std::int8_t* pStates)
{
    if (nFret == kNoHand || !MarkInTable(nFret, nSlot)) return 0;
    const int x = g_nMarkX[nFret + 1][nSlot];
    // The finger stroke runs from the hand band to the first listed string, and is drawn only when
    // that entry is a real string.
    if (IsString(pStrings[0])) {
        CPen pen = GeometricPen(g_nMarkWidth[nSlot], kHand);
        Line(pDC, x, g_nHandBandY, x, g_nStringY[pStrings[0]], pen);
    }
    CPen blackPen, whitePen;
    blackPen.CreateStockObject(BLACK_PEN);
    whitePen.CreateStockObject(WHITE_PEN);
    CBrush blackBrush, whiteBrush;
    blackBrush.CreateStockObject(BLACK_BRUSH);
    whiteBrush.CreateStockObject(WHITE_BRUSH);
    CPen* pOldPen = pDC->SelectObject(&blackPen);
    CBrush* pOldBrush = pDC->SelectObject(&blackBrush);
    // A negative entry ends the list like 6 and above: there is no such string.
    for (int j = 0; j < 6 && IsString(pStrings[j]); ++j) {
        if (pStates[j] == 1 || pStates[j] == 3) continue;  // anticipated or hovering: no dot
        // State 0 gets a filled black dot; any other state that reaches here gets a white dot with
        // a white outline.
        const bool pressed = pStates[j] == 0;
        pDC->SelectObject(pressed ? &blackPen : &whitePen);
        pDC->SelectObject(pressed ? &blackBrush : &whiteBrush);
        const int y = g_nStringY[pStrings[j]];
        pDC->Ellipse(x - 4, y - 4, x + 4, y + 4);
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    return 0;
}

int EraseHandArea(CDC* pDC, int nFirstFret, int nSpan, int nCapo)
{
    if (nFirstFret == kNoHand) return 0;
    const int G = g_nGuitarTop;
    // The span begins one fret pitch before nFirstFret. With nFirstFret 3 and nSpan 4, left is nut
    // + 2p and full is nut + 6p.
    const int left = kFretPitch * (nFirstFret - 1) + kNutRight;
    const int full = left + kFretPitch * nSpan;
    // The band above the neck is cleared to white only up to the body's left edge; any part over
    // the body is restored from the body picture's matching rows.
    if (nFirstFret < 13) {
        const CRect band(left, G - kBandAbove, std::min(full, kBodyLeft), G);
        pDC->FillSolidRect(&band, RGB(255, 255, 255));
    }
    if (full > kBodyLeft)
        CArtSource(pDC, IDB_GUITAR_BODY).Copy(kBodyLeft, G - kBandAbove, full - kBodyLeft, kBandAbove, 0, kBodyBandSourceY);
    // A span starting below fret 1 reaches over the head. For nFirstFret 0, w is one fret pitch:
    // the rightmost w columns of the head picture go back against the nut, and the board is
    // redrawn from fret 1 for nSpan - 1 frets.
    if (nFirstFret < 1) {
        const int w = kFretPitch * (1 - nFirstFret);
        CArtSource(pDC, IDB_GUITAR_HEAD).Copy(kNutRight - w, G - kHeadTopAbove, w, 86, kHeadWidth - w, 0);
        DrawNutAndDots(pDC);
        DrawFingerboard(pDC, 1, nSpan - (1 - nFirstFret));
    } else {
        DrawFingerboard(pDC, nFirstFret, nSpan);
    }
    // When the erased area reached the capo, the resting strings and the capo are painted again.
    if (nFirstFret <= nCapo) {
        DrawRestingStrings(pDC, kNutRight);
        DrawCapo(pDC, nCapo);
    }
    return 0;
}
