// Resting the mouse on a note of the score tells why the engine put it where it is: string, fret,
// finger and the reason, as a tooltip and in the status bar.
#include "document/MirvantaDoc.h"
#include "fingering/WhyText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FrameWnd.h"
#include "view/MirvantaView.h"

namespace {

constexpr UINT kNoteTipRestMs = 500;

}  // namespace

void CMirvantaView::AttachNoteTip()
{
    m_noteTip.Attach(this, kNoteTipRestMs, [this](CPoint point) { return NoteTipAt(point); });
}

CString CMirvantaView::NoteTipAt(CPoint point)
{
    const CMirvantaDoc* pDoc = GetDocument();
    if (pDoc->Transport().IsPlaying()) return {};
    const Note* pNote = NoteAt(point.x, point.y);
    if (!pNote) return {};
    const CString line = Fingering::ExplainNoteJa(*pDoc, pNote);
    CFrameWnd* pFrame = GetParentFrame();
    if (auto* pBar = pFrame ? dynamic_cast<CStatusBar*>(pFrame->FindChildControl(AFX_IDW_STATUS_BAR)) : nullptr)
        pBar->SetPaneText(0, line);
    return line;
}
