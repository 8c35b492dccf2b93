// The note-input tool bar: the accidental and length the next placed note gets, and a look at the
// beginning of the next measure. None of them changes a note that is already there.
#include "document/MirvantaDoc.h"
#include "platform/ui/DC.h"
#include "view/MirvantaView.h"
#include "view/ScoreDraw.h"

namespace {

constexpr int kPreviewTicks = 72;  // the first quarter of the next measure is shown

Accidental AccidentalOf(UINT nId)
{
    switch (nId) {
    case ID_SHARP: return Accidental::Sharp;
    case ID_FLAT: return Accidental::Flat;
    case ID_NATURAL: return Accidental::Natural;
    default: return Accidental::None;
    }
}

int LengthOf(UINT nId)
{
    switch (nId) {
    case ID_LENGTH_2: return 144;
    case ID_LENGTH_4: return 72;
    case ID_LENGTH_8: return 36;
    case ID_LENGTH_16: return 18;
    default: return 9;
    }
}

}  // namespace

void CMirvantaView::OnAccidental(UINT nId)
{
    CMirvantaDoc* pDoc = GetDocument();
    pDoc->SetInputAccidental(AccidentalOf(nId));
    // Only the palette changes: its bar takes the accidental's colour, its label is rewritten.
    CDC* pDC = GetDC();
    DrawInputPalette(pDC, pDoc);
    ReleaseDC(pDC);
    UpdateWindow();
}

void CMirvantaView::OnAddLength(UINT nId)
{
    GetDocument()->AddLength(LengthOf(nId));
    RepaintScore();
}

void CMirvantaView::OnLengthClear()
{
    GetDocument()->ClearLength();
    RepaintScore();
}

void CMirvantaView::OnTriplet()
{
    GetDocument()->ToggleTriplet();
    RepaintScore();
}

void CMirvantaView::OnNextMeasurePreview()
{
    const Measure* m = GetDocument()->CurrentMeasure();
    const Measure* next = m ? m->pNext : nullptr;
    if (!next) return;
    CDC* pDC = GetDC();
    for (const Note* n = next->pFirstNote; n && n->nStart < kPreviewTicks; n = n->pNext) DrawPreviewNote(pDC, n);
    ReleaseDC(pDC);
    UpdateWindow();
}

void CMirvantaView::RepaintScore()
{
    Invalidate(TRUE);
    UpdateWindow();
}
