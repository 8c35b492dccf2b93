// Resting the mouse on a note of the score tells why the engine put it where it is: string, fret,
// finger and the reason, as a tooltip and in the status bar, until the mouse moves on.
#include "document/MirvantaDoc.h"
#include "fingering/WhyText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FrameWnd.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

namespace {

constexpr UINT kNoteTipRestMs = 500;

void SetStatusText(CWnd* pView, const char* pszText)
{
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (auto* pBar = pFrame ? dynamic_cast<CStatusBar*>(pFrame->FindChildControl(AFX_IDW_STATUS_BAR)) : nullptr)
        pBar->SetPaneText(0, pszText);
}

}  // namespace

void CMirvantaView::AttachNoteTip()
{
    m_noteTip.Attach(
        this, kNoteTipRestMs, [this](CPoint point) { return NoteTipAt(point); },
        [this] { SetStatusText(this, txtStatusReady); });
}

CString CMirvantaView::NoteTipAt(CPoint point)
{
    const CMirvantaDoc* pDoc = GetDocument();
    if (pDoc->Transport().IsPlaying()) return {};
    const Note* pNote = NoteAt(point.x, point.y);
    if (!pNote) return {};
    const CString line = Fingering::ExplainNoteJa(*pDoc, pNote);
    SetStatusText(this, line);
    return line;
}
