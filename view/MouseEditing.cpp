// Editing the score with the mouse: the left button places a note of the input length and
// accidental, with Shift it deletes one; a right-button drag from a note to the next groups or
// ungroups the two (NoteDialogs.cpp). The mouse does nothing while a song plays.
#include <utility>

#include "document/MirvantaDoc.h"
#include "platform/ui/DC.h"
#include "song/PitchRule.h"
#include "view/MirvantaView.h"
#include "view/ScoreDraw.h"
#include "view/ViewLayout.h"

namespace {

int RowAt(int y)
{
    return (y - g_nScoreTop) / kStaffRowUnits * kStaffRowUnits;
}

bool InRowBand(int y)
{
    return y >= g_nScoreTop && y <= g_nScoreBottom;
}

}  // namespace

Note* CMirvantaView::NoteAt(int x, int y) const
{
    const Measure* m = GetDocument()->CurrentMeasure();
    const int L = g_nScoreLeft;
    if (!m || x < L || x > L + MeasureLength(m) || !InRowBand(y)) return nullptr;
    const int row = RowAt(y), t = x - L;
    for (Note* n = m->pFirstNote; n; n = n->pNext)
        if (n->nStaffY == row && n->nStart <= t && t < n->nStart + n->nDuration) return n;
    return nullptr;
}

Note* CMirvantaView::PreviewNoteAt(int x, int y) const
{
    const Measure* m = GetDocument()->CurrentMeasure();
    const Measure* next = m ? m->pNext : nullptr;
    const int nEnd = g_nScoreLeft + MeasureLength(m);
    if (!next || x < nEnd || !InRowBand(y)) return nullptr;
    const int row = RowAt(y);
    for (Note* n = next->pFirstNote; n; n = n->pNext)
        if (n->nStaffY == row && n->nStart == 0 && x - nEnd < n->nDuration) return n;
    return nullptr;
}

void CMirvantaView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CMirvantaDoc* pDoc = GetDocument();
    const Measure* m = pDoc->CurrentMeasure();
    if (pDoc->Transport().IsPlaying() || !m) return;
    const int L = g_nScoreLeft;
    if (point.x < L || point.x > L + MeasureLength(m) || !InRowBand(point.y)) return;
    if (nFlags & MK_SHIFT) {
        // The document's change repaints the view.
        if (Note* n = NoteAt(point.x, point.y)) pDoc->DeleteNote(n);
        return;
    }
    const int nDuration = pDoc->NoteLength();
    if (nDuration == 0) return;
    const int row = RowAt(point.y);
    const int s = SnapStep(pDoc);
    const int t = (point.x - L) / s * s;
    if (const Note* n = pDoc->InsertNote(t, row, nDuration)) DrawEditedNote(n);
}

void CMirvantaView::OnRButtonDown(UINT, CPoint point)
{
    if (GetDocument()->Transport().IsPlaying()) return;
    m_pDragNote = NoteAt(point.x, point.y);
}

void CMirvantaView::OnRButtonUp(UINT, CPoint point)
{
    Note* pDrag = std::exchange(m_pDragNote, nullptr);
    if (GetDocument()->Transport().IsPlaying() || !pDrag) return;
    Note* pTarget = NoteAt(point.x, point.y);
    if (!pTarget) pTarget = PreviewNoteAt(point.x, point.y);
    if (!pTarget || pTarget == pDrag) return;
    // The drag goes forward in time.
    if (pDrag->pMeasure == pTarget->pMeasure && pDrag->nStart >= pTarget->nStart) return;
    LinkDraggedNotes(pDrag, pTarget, point);
}

void CMirvantaView::DrawEditedNote(const Note* pNote)
{
    CDC* pDC = GetDC();
    if (pNote->pMeasure == GetDocument()->CurrentMeasure()) DrawNote(pDC, pNote);
    else DrawPreviewNote(pDC, pNote);
    ReleaseDC(pDC);
}
