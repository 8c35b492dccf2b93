// Play, play a range, stop and pause: switch between the score and the guitar display and drive
// the player.
#include "dialogs/PlayRangeDialog.h"
#include "document/MirvantaDoc.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/FrameWnd.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

bool CMirvantaView::CompileForPlay()
{
    CMirvantaDoc* pDoc = GetDocument();
    if (!pDoc->m_bFingeringDirty) return true;
    pDoc->m_bFingeringDirty = 0;
    if (pDoc->CompileSong() == 0) return true;
    // Incomplete fingering: compile again next time, and let the user decide about this one.
    pDoc->m_bFingeringDirty = 1;
    if (MessageBox(this, txtPlayIncomplete, txtPlayIncompleteCaption, MB_ICONINFORMATION | MB_YESNO) == IDYES)
        return true;
    if (pDoc->m_bPlaying == 1) {
        pDoc->m_bPlaying = 0;
        Invalidate();
    }
    PostMessage(WM_COMMAND, ID_UNFINGERED_NOTES, 0);
    return false;
}

void CMirvantaView::ShowGuitar()
{
    CMirvantaDoc* pDoc = GetDocument();
    if (pDoc->m_bPlaying) return;
    m_noteTip.Hide();
    pDoc->m_bPlaying = 1;
    Invalidate();
    UpdateWindow();
}

bool CMirvantaView::ReadyToPlay()
{
    CMirvantaDoc* pDoc = GetDocument();
    if (pDoc->m_pPlayer->IsRunning()) return false;
    if (pDoc->CountAllNotes() == 0) {
        MessageBox(this, txtPlayEmptySong, txtAppCaption, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void CMirvantaView::OnPlay()
{
    CMirvantaDoc* pDoc = GetDocument();
    CSongPlayer* pPlayer = pDoc->m_pPlayer;
    if (!ReadyToPlay()) return;
    if (!pPlayer->IsOutputOpen()) {
        MessageBox(this, txtPlayNoDevice, txtAppCaption, MB_ICONWARNING);
        return;
    }
    if (!CompileForPlay()) return;
    if (pPlayer->AnyTrackAtEnd()) pPlayer->RewindAll();
    // The user moved the score away from where the tracks stopped: play from there instead.
    const int nStopped = pPlayer->PlayedMeasure();
    if (nStopped != 0 && pDoc->m_pCurMeasure && pDoc->m_pCurMeasure->nNumber != nStopped)
        pPlayer->SeekToMeasure(pDoc->m_pCurMeasure->nNumber);
    pPlayer->ClearRange();
    ShowGuitar();
    if (const int nResult = pPlayer->StartWithProgram(pDoc->m_nProgram)) {
        CString text;
        text.Format(txtPlayError, nResult);
        MessageBox(this, text, txtAppCaption, MB_ICONWARNING);
    }
}

void CMirvantaView::OnPlayRange()
{
    CMirvantaDoc* pDoc = GetDocument();
    CSongPlayer* pPlayer = pDoc->m_pPlayer;
    if (!ReadyToPlay()) return;
    if (!CompileForPlay() || pPlayer->TrackCount() == 0) return;
    CPlayRangeDialog dlg(this);
    const int nLast = pPlayer->TrackAt(0)->m_nMarkerCount - 1;  // the measures the track indexes
    dlg.m_nMaxMeasure = nLast;
    dlg.m_nFrom = pPlayer->RangeStart();
    dlg.m_nTo = pPlayer->RangeEnd();
    for (;;) {
        if (dlg.DoModal() != IDOK) return;
        const ScrambledText* pRefusal = dlg.m_nFrom > nLast ? &txtPlayRangeFromBeyond
                                        : dlg.m_nTo > nLast  ? &txtPlayRangeToBeyond
                                        : dlg.m_nTo < dlg.m_nFrom ? &txtPlayRangeReversed
                                                                  : nullptr;
        if (!pRefusal) break;
        CString text;
        text.Format(*pRefusal, nLast);
        MessageBox(this, text, txtPlayRangeCaption, MB_ICONWARNING);
    }
    pPlayer->SetRange(dlg.m_nFrom, dlg.m_nTo);
    ShowGuitar();
    pPlayer->StartWithProgram(pDoc->m_nProgram);
}

void CMirvantaView::OnStop()
{
    CMirvantaDoc* pDoc = GetDocument();
    pDoc->m_bPlaying = 0;
    pDoc->m_pPlayer->Stop();
    if (!pDoc->m_pCurMeasure) pDoc->m_pCurMeasure = pDoc->m_pFirstMeasure;
    pDoc->m_pPlayer->ResetSpeed();
    CFrameWnd* pFrame = GetParentFrame();
    if (CWndBase* pBar = pFrame ? pFrame->FindChildControl(IDC_MEASURE_SCROLL) : nullptr; pBar && pDoc->m_pCurMeasure)
        pBar->SetScrollPos(pDoc->m_pCurMeasure->nNumber, TRUE);
    g_bPlaylistMode = 0;
    Invalidate();
    UpdateWindow();
}

void CMirvantaView::OnPause()
{
    CSongPlayer* pPlayer = GetDocument()->m_pPlayer;
    if (pPlayer->IsRunning()) pPlayer->Stop();
    g_bPlaylistMode = 0;
}
