// Play, play a range, stop and pause: switch between the score and the guitar display and drive
// the document's transport.
#include "dialogs/PlayRangeDialog.h"
#include "document/MirvantaDoc.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/FrameWnd.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

namespace {

// Any refusal code other than the two listed gets the reversed-range text.
const ScrambledText& RangeRefusalText(int nRefusal)
{
    switch (nRefusal) {
    case kPlayRangeFromBeyond: return txtPlayRangeFromBeyond;
    case kPlayRangeToBeyond: return txtPlayRangeToBeyond;
    default: return txtPlayRangeReversed;
    }
}

}  // namespace

// Returns true when CompileIfStale reports 0 or the user agrees to play anyway. On No, playback
// already running stops and the score is repainted.
bool CMirvantaView::CompileForPlay()
{
    CTransport& transport = GetDocument()->Transport();
    if (transport.CompileIfStale() == 0) return true;
    // Incomplete fingering: compiled again next time; the user decides about this one.
    if (MessageBox(this, txtPlayIncomplete, txtPlayIncompleteCaption, MB_ICONINFORMATION | MB_YESNO) == IDYES)
        return true;
    if (transport.IsPlaying()) {
        transport.Stop();
        Invalidate();
    }
    // Posted rather than called, so the unfingered-notes walk runs only after this play command
    // has returned.
    PostMessage(WM_COMMAND, ID_UNFINGERED_NOTES, 0);
    return false;
}

// If music was already playing, the guitar is already on screen. Otherwise the note tooltip is
// hidden and an immediate repaint lets OnDraw pick the guitar.
void CMirvantaView::ShowGuitar(bool bWasPlaying)
{
    if (bWasPlaying) return;
    m_noteTip.Hide();
    Invalidate();
    UpdateWindow();
}

bool CMirvantaView::ReadyToPlay()
{
    CMirvantaDoc* pDoc = GetDocument();
    // A running transport makes play commands do nothing, silently.
    if (pDoc->Transport().IsRunning()) return false;
    if (pDoc->CountAllNotes() == 0) {
        MessageBox(this, txtPlayEmptySong, txtAppCaption, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void CMirvantaView::OnPlay()
{
    CTransport& transport = GetDocument()->Transport();
    if (!ReadyToPlay()) return;
    if (!transport.IsOutputOpen()) {
        MessageBox(this, txtPlayNoDevice, txtAppCaption, MB_ICONWARNING);
        return;
    }
    if (!CompileForPlay()) return;
    // This is read before Play, which changes the state.
    const bool bWasPlaying = transport.IsPlaying();
    const int nResult = transport.Play();
    ShowGuitar(bWasPlaying);
    // A nonzero result from Play is reported with its number after the guitar is shown.
    if (nResult != 0) {
        CString text;
        text.Format(txtPlayError, nResult);
        MessageBox(this, text, txtAppCaption, MB_ICONWARNING);
    }
}

void CMirvantaView::OnPlayRange()
{
    CTransport& transport = GetDocument()->Transport();
    if (!ReadyToPlay()) return;
    if (!CompileForPlay()) return;
    CPlayRangeDialog dlg(this);
    // The dialog opens with the transport's last range and its highest measure as the limit.
    dlg.m_nMaxMeasure = transport.HighestMeasure();
    dlg.m_nFrom = transport.RangeFrom();
    dlg.m_nTo = transport.RangeTo();
    // The dialog comes back with the refused values until they fit or the user cancels.
    for (;;) {
        if (dlg.DoModal() != IDOK) return;
        const int nRefusal = transport.CheckRange(dlg.m_nFrom, dlg.m_nTo);
        if (nRefusal == kPlayRangeFits) break;
        CString text;
        text.Format(RangeRefusalText(nRefusal), transport.HighestMeasure());
        MessageBox(this, text, txtPlayRangeCaption, MB_ICONWARNING);
    }
    const bool bWasPlaying = transport.IsPlaying();
    // A result of 2 is reported as an empty song, and the guitar is not shown.
    if (transport.PlayRange(dlg.m_nFrom, dlg.m_nTo) == 2) {
        MessageBox(this, txtPlayEmptySong, txtAppCaption, MB_ICONINFORMATION);
        return;
    }
    ShowGuitar(bWasPlaying);
}

void CMirvantaView::OnStop()
{
    CMirvantaDoc* pDoc = GetDocument();
    pDoc->Transport().Stop();
    if (!pDoc->CurrentMeasure()) pDoc->SetCurrentMeasure(nullptr);
    CFrameWnd* pFrame = GetParentFrame();
    // The scroll bar returns to the current measure, so the score the repaint shows matches the
    // bar.
    if (CWndBase* pBar = pFrame ? pFrame->FindChildControl(IDC_MEASURE_SCROLL) : nullptr; pBar && pDoc->CurrentMeasure())
        pBar->SetScrollPos(pDoc->CurrentMeasure()->nNumber, TRUE);
    Invalidate();
    UpdateWindow();
}

void CMirvantaView::OnPause()
{
    GetDocument()->Transport().Pause();
}
