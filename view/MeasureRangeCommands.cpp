// Delete, insert, copy and move measures: the measure-range dialog asks until the answer fits the
// song, then the document changes its list of measures.
#include "dialogs/MeasureRangeDialog.h"
#include "document/MirvantaDoc.h"
#include "platform/core/MessageBox.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

namespace {

// Every mode except insert, copy and move gets the delete caption.
const ScrambledText& CaptionOf(int nMode)
{
    switch (nMode) {
    case kMeasureInsert: return txtMeasureInsertCaption;
    case kMeasureCopy: return txtMeasureCopyCaption;
    case kMeasureMove: return txtMeasureMoveCaption;
    default: return txtMeasureDeleteCaption;
    }
}

const ScrambledText& RefusalText(int nRefusal)
{
    switch (nRefusal) {
    case kMeasureFromBeyond: return txtMeasureFromBeyond;
    case kMeasureToBeyond: return txtMeasureToBeyond;
    case kMeasureReversed: return txtMeasureReversed;
    case kMeasureTargetBeyond: return txtMeasureTargetBeyond;
    default: return txtMeasureTargetInside;
    }
}

}  // namespace

void CMirvantaView::OnMeasureCommand(UINT nId)
{
    CMirvantaDoc* pDoc = GetDocument();
    CMeasureRangeDialog dlg(this);
    dlg.m_nMaxMeasure = pDoc->CountMeasures();
    // Modes follow the command ids downward from delete: ID_DELETE_MEASURES gives kMeasureDelete,
    // and the id just below it gives kMeasureDelete + 1.
    dlg.m_nMode = static_cast<int>(ID_DELETE_MEASURES - nId) + kMeasureDelete;
    dlg.m_nFrom = dlg.m_nTo = dlg.m_nTarget = 1;
    // The same dialog object comes back after a refusal, its members holding the last answer.
    // Cancel at any round leaves the song unchanged.
    for (;;) {
        if (dlg.DoModal() != IDOK) return;
        const int nRefusal = pDoc->CheckMeasureOp(dlg.m_nMode, dlg.m_nFrom, dlg.m_nTo, dlg.m_nTarget);
        if (nRefusal == kMeasureFits) break;
        CString text;
        // Each refusal text is formatted with the song's current measure count.
        text.Format(RefusalText(nRefusal), pDoc->CountMeasures());
        MessageBox(this, text, CaptionOf(dlg.m_nMode), MB_ICONWARNING);
    }
    pDoc->DoMeasureOp(dlg.m_nMode, dlg.m_nFrom, dlg.m_nTo, dlg.m_nTarget);
    UpdateWindow();
}
