// Editing the score with the mouse: the left button places a note of the input length and
// accidental, with Shift it deletes one; a right-button drag from a note to the next groups or
// ungroups the two (NoteDialogs.cpp). The mouse does nothing while a song plays.
#include <utility>

#include "document/MirvantaDoc.h"
#include "platform/ui/DC.h"
#include "view/MirvantaView.h"
#include "view/ScoreDraw.h"
#include "view/ViewLayout.h"

namespace {

constexpr int kRowPixels = 10;

int RowAt(int y)
{
    return (y - g_nScoreTop) / kRowPixels * kRowPixels;
}

bool InRowBand(int y)
{
    return y >= g_nScoreTop && y <= g_nScoreBottom;
}

// Whether a note of nDuration ticks at tick t on row would start on or inside a note of that row,
// run into the next one, or start under the part of a previous-measure note carried into this one.
bool PlacementCollides(const Measure* m, int t, int row, int nDuration)
{
    for (const Note* n = m->pFirstNote; n; n = n->pNext) {
        if (n->nStaffY != row) continue;
        if (t == n->nStart || (n->nStart < t && t < n->nStart + n->nDuration) || (t < n->nStart && n->nStart < t + nDuration))
            return true;
    }
    if (const Measure* prev = m->pPrev) {
        const int P = MeasureLength(prev);
        for (const Note* n = prev->pFirstNote; n; n = n->pNext) {
            const int nCarried = n->nStart + n->nDuration - P;
            if (nCarried > 0 && n->nStaffY == row && (t == 0 || (0 < t && t < nCarried))) return true;
        }
    }
    return false;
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
    if (PlacementCollides(m, t, row, nDuration)) return;
    DrawEditedNote(pDoc->InsertNote(t, row, nDuration));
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
