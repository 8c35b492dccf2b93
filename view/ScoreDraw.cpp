/*
 * Draws the score display's current measure one horizontal pixel per tick, at x = g_nScoreLeft +
 * tick: time and key signatures with the clef to the left of the score, a time grid of up to four
 * passes, the staff lines, note bars at their start tick and staff offset, the carried part of
 * notes from the previous measure, preview notes of the next measure, and the input palette above
 * the score. Each function selects its pen, brush or font and selects the previous one back before
 * the object is destroyed. Every drawing function returns 0.
 */
#include "view/ScoreDraw.h"

#include <algorithm>

#include "document/MirvantaDoc.h"
#include "platform/ui/DC.h"
#include "res/Resources.h"
#include "res/Texts.h"
#include "song/PitchRule.h"
#include "view/ArtBitmap.h"
#include "view/ViewLayout.h"

namespace {

constexpr int kBarHeight = kStaffRowUnits - 1;  // a pixel apart from the next row's bar

// Copies glyphs out of the notation bitmap.
class GlyphSource : public CArtSource {
public:
    explicit GlyphSource(CDC* pDC) : CArtSource(pDC, IDB_NOTATION) {}
    // Copies a w by h cell from the bitmap's g_ptGlyph[index] position to (x, y); Digit folds its
    // number into 0..9 first, so -3 draws 7 and 12 draws 2.
    void Glyph(int x, int y, int index, int w, int h) { Copy(x, y, w, h, g_ptGlyph[index].x, g_ptGlyph[index].y); }
    // Any stored value draws some digit: bytes from a song file are not range-checked.
    void Digit(int x, int y, int n) { Glyph(x, y, (n % 10 + 10) % 10, kDigitWidth, kDigitHeight); }
};

// Vertical offsets of each accidental in key order, added to T + 78 for sharps and T + 106 for
// flats; the third sharp, G, lands at T + 68.
constexpr int kSharpY[7] = {0, 30, -10, 20, 50, 10, 40};   // F C G D A E B
constexpr int kFlatY[7] = {0, -30, 10, -20, 20, -10, 30};  // B E A D G C F

// The four grid passes between y0 and y1 (both the measure's grid and the palette's).
void DrawGridPasses(CDC* pDC, const CMirvantaDoc* pDoc, int y0, int y1)
{
    // The pass lines run from tick 0 to the measure's length, so this decides how many lines each
    // pass draws.
    const int len = MeasureLength(pDoc->CurrentMeasure());
    const bool plain = !pDoc->IsTriplet();
    // In triplet mode a coarser pass is drawn only while LengthSum stays at or below its step;
    // with a sum of 24 the 18 pass is skipped but 36 and 72 are drawn.
    const struct {
        int step;
        COLORREF colour;
        bool drawn;
    } passes[] = {
        {GridStep(pDoc), kGridFinest, true},
        {18, kGridSixteenth, plain || pDoc->LengthSum() < 19},
        {36, kGridEighth, plain || pDoc->LengthSum() < 37},
        {72, kGridQuarter, plain || pDoc->LengthSum() < 73},
    };
    // Passes go finest first, so a quarter line at the same x as an eighth or sixteenth line is
    // drawn over them in its own colour.
    for (const auto& pass : passes) {
        if (!pass.drawn) continue;
        CPen pen(PS_SOLID, 1, pass.colour);
        CPen* pOld = pDC->SelectObject(&pen);
        // i runs to len / step inclusive: a 288-tick measure with step 72 gives five lines, both
        // measure ends included.
        for (int i = 0; i <= len / pass.step; ++i) {
            pDC->MoveTo(g_nScoreLeft + i * pass.step, y0);
            pDC->LineTo(g_nScoreLeft + i * pass.step, y1);
        }
        pDC->SelectObject(pOld);
    }
}

// Slur hatching (vertical) and slide hatching (horizontal) inside a note bar.
void DrawHatching(CDC* pDC, const Note* pNote, const CRect& bar)
{
    // Slur lines are spaced 2 pixels in bars at most 6 wide and 4 otherwise, inset 3 pixels top
    // and bottom.
    if (pNote->chSlurGroup != 0) {
        const int d = bar.Width() <= 6 ? 2 : 4;
        for (int x = bar.left + d; x < bar.right - 2; x += d) {
            pDC->MoveTo(x, bar.top + 3);
            pDC->LineTo(x, bar.bottom - 3);
        }
    }
    // Slide lines lie every 4 pixels from top + 4, inset 2 pixels at each side.
    if (pNote->chSlideGroup != 0) {
        for (int y = bar.top + 4; y < bar.bottom; y += 4) {
            pDC->MoveTo(bar.left + 2, y);
            pDC->LineTo(bar.right - 2, y);
        }
    }
}

// A note bar filled with its colour and outlined with the current pen.
void FillBar(CDC* pDC, const CRect& bar, COLORREF colour)
{
    // The brush fills; the outline comes from whatever pen the caller has selected.
    CBrush brush(colour);
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->Rectangle(&bar);
    pDC->SelectObject(pOld);
}

// The 3-pixel mark at x from top + 2 to bottom - 3 that shows a note continues across a bar line.
void DrawContinuationMark(CDC* pDC, int x, const CRect& bar, COLORREF colour)
{
    // A 3-pixel pen, so the mark stands out against the 1-pixel bar outline.
    CPen pen(PS_SOLID, 3, colour);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x, bar.top + 2);
    pDC->LineTo(x, bar.bottom - 3);
    pDC->SelectObject(pOld);
}

// Any value other than the three accidentals gives the no-accidental label.
const char* AccidentalLabel(Accidental accidental)
{
    switch (accidental) {
    case Accidental::Flat: return txtAccidentalFlat;
    case Accidental::Sharp: return txtAccidentalSharp;
    case Accidental::Natural: return txtAccidentalNatural;
    default: return txtAccidentalNone;
    }
}

}  // namespace

int DrawSignatures(CDC* pDC, const CMirvantaDoc* pDoc)
{
    const Measure* m = pDoc->CurrentMeasure();
    const int L = g_nScoreLeft, T = g_nScoreTop;
    GlyphSource glyphs(pDC);
    int x = L - 25;
    // Only the units digit of nBeats is drawn here, at L - 25.
    glyphs.Digit(x, T + 107, m->nBeats);
    // For ten beats or more a 1 is drawn 22 pixels further left; with 12 beats, 2 sits at L - 25
    // and 1 at L - 47.
    if (m->nBeats > 9) {
        x -= 22;
        glyphs.Digit(x, T + 107, 1);
    }
    // With two beat digits the beat unit moves 16 pixels right, to L - 31, under the pair.
    glyphs.Digit(m->nBeats < 10 ? x : x + 16, T + 147, m->nBeatUnit);
    // Only key types 1 (sharps) and -1 (flats) draw accidentals, at most 7; any other type draws
    // none.
    const int count = (m->nKeyType == 1 || m->nKeyType == -1) ? std::clamp(m->nKeyCount, 0, 7) : 0;
    // The accidentals end 5 pixels left of the time signature; three sharps with a one-digit meter
    // give B = L - 63, so sharps sit at L - 63, L - 52 and L - 41.
    const int B = x - 11 * count - 5;
    for (int k = 0; k < count; ++k) {
        if (m->nKeyType == 1)
            glyphs.Glyph(B + 11 * k, T + 78 + kSharpY[k], kGlyphSharp, kSharpWidth, kAccidentalHeight);
        else
            glyphs.Glyph(B + 11 * k, T + 106 + kFlatY[k], kGlyphFlat, kFlatWidth, kAccidentalHeight);
    }
    // The clef goes 44 pixels left of the first accidental, and the thick lines start 5 pixels
    // further left.
    glyphs.Copy(B - 44, T + 73, kClefWidth, kClefHeight);
    CPen pen(PS_SOLID, 3, kStaffLine);
    CPen* pOld = pDC->SelectObject(&pen);
    for (int k = 5; k <= 9; ++k) {
        pDC->MoveTo(B - 49, StaffLineY(k));
        pDC->LineTo(L, StaffLineY(k));
    }
    pDC->SelectObject(pOld);
    return 0;
}

int DrawTimeGrid(CDC* pDC, const CMirvantaDoc* pDoc)
{
    // The grid stops 4 pixels inside the score's top and bottom.
    DrawGridPasses(pDC, pDoc, g_nScoreTop + 4, g_nScoreBottom - 4);
    return 0;
}

int DrawStaffLines(CDC* pDC, const CMirvantaDoc* pDoc)
{
    const int L = g_nScoreLeft, len = MeasureLength(pDoc->CurrentMeasure());
    for (int k = 0; k <= 15; ++k) {
        pDC->MoveTo(L, StaffLineY(k));
        pDC->LineTo(L + len, StaffLineY(k));
    }
    CPen pen(PS_SOLID, 3, kStaffLine);
    CPen* pOld = pDC->SelectObject(&pen);
    for (int k = 5; k <= 9; ++k) {
        pDC->MoveTo(L, StaffLineY(k));
        pDC->LineTo(L + len - 1, StaffLineY(k));
    }
    pDC->SelectObject(pOld);
    return 0;
}

int DrawNote(CDC* pDC, const Note* pNote)
{
    const int left = g_nScoreLeft + pNote->nStart, top = g_nScoreTop + pNote->nStaffY;
    // The bar is nDuration pixels wide from the note's start tick.
    const CRect bar(left, top, left + pNote->nDuration, top + kBarHeight);
    FillBar(pDC, bar, NoteColour(pNote));
    DrawHatching(pDC, pNote, bar);
    return 0;
}

int DrawCarriedNote(CDC* pDC, const Note* pNote, int nPrevLength)
{
    const int top = g_nScoreTop + pNote->nStaffY;
    // Only the part past the previous measure's end is shown: a note at tick 252 lasting 72 after
    // a 288-tick measure gives a bar from L to L + 36.
    const CRect bar(g_nScoreLeft, top, g_nScoreLeft + pNote->nStart + pNote->nDuration - nPrevLength, top + kBarHeight);
    const COLORREF colour = NoteColour(pNote);
    FillBar(pDC, bar, colour);
    // The mark at the bar's left edge shows the note began in the measure before.
    DrawContinuationMark(pDC, g_nScoreLeft - 1, bar, colour);
    DrawHatching(pDC, pNote, bar);
    return 0;
}

int DrawPreviewNote(CDC* pDC, const Note* pNote)
{
    // The note belongs to the measure after the one shown, so it is placed after the shown
    // measure's P ticks; a note with no measure or no previous measure draws nothing.
    const Measure* shown = pNote->pMeasure ? pNote->pMeasure->pPrev : nullptr;
    if (!shown) return 0;
    const int P = MeasureLength(shown);
    const int left = g_nScoreLeft + P + pNote->nStart, top = g_nScoreTop + pNote->nStaffY;
    // A note ending after tick 72 is clipped at the first quarter and marked at its right edge;
    // one at tick 60 lasting 24 shows from P + 60 to P + 72.
    const bool cut = pNote->nStart + pNote->nDuration >= 73;
    const CRect bar(left, top, cut ? g_nScoreLeft + P + 72 : left + pNote->nDuration, top + kBarHeight);
    // Preview notes take one fixed colour unless selected, not their own note colour.
    const COLORREF colour = pNote->bSelected ? kNoteSelected : kNotePreview;
    FillBar(pDC, bar, colour);
    if (cut) DrawContinuationMark(pDC, bar.right - 1, bar, colour);
    DrawHatching(pDC, pNote, bar);
    return 0;
}

int DrawInputPalette(CDC* pDC, const CMirvantaDoc* pDoc)
{
    const int L = g_nScoreLeft, T = g_nScoreTop, len = MeasureLength(pDoc->CurrentMeasure());
    {
        CPen pen(PS_SOLID, 3, kCyan);
        CPen* pOld = pDC->SelectObject(&pen);
        // The cyan frame reaches 5 pixels left and 6 right of the measure, from T - 36 to T - 5,
        // enclosing the grid drawn next.
        const POINT frame[] = {{L - 5, T - 36}, {L - 5, T - 5}, {L + len + 6, T - 5}, {L + len + 6, T - 36}, {L - 5, T - 36}};
        pDC->Polyline(frame, 5);
        pDC->SelectObject(pOld);
    }
    DrawGridPasses(pDC, pDoc, T - 34, T - 6);
    // With no note length chosen, only the frame and grid are drawn, without the bar or labels.
    if (pDoc->NoteLength() == 0) return 0;
    const CRect bar(L, T - 25, L + pDoc->NoteLength(), T - 16);
    pDC->FillSolidRect(&bar, AccidentalColour(pDoc->InputAccidental()));
    CFont font;
    // If the font cannot be made the labels are skipped; the bar is already drawn.
    if (!font.CreateFontIndirect(&g_lfLabel)) return 0;
    CFont* pOld = pDC->SelectObject(&font);
    pDC->TextOut(L - 60, T - 27, AccidentalLabel(pDoc->InputAccidental()));
    if (pDoc->IsTriplet()) pDC->TextOut(L + pDoc->NoteLength() + 5, T - 27, txtTripletLabel);
    pDC->SelectObject(pOld);
    return 0;
}
