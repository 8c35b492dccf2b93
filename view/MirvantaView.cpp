/*
 * The program's single view: it picks the guitar picture while the transport plays and the score
 * otherwise, and keeps the frame's measure scroll bar and label in step with the document's
 * current measure. OnUpdate decides from the hint which changes move the bar and which repaint.
 * The message map routes commands and mouse input to handlers spread over the view's other files.
 * On creation the view opens the transport's MIDI output, and on destruction it detaches from the
 * transport. The sample song is loaded from a resource through the frame's File New.
 */
#include "view/MirvantaView.h"

#include "document/MirvantaDoc.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "res/Resources.h"
#include "res/Texts.h"
#include "view/GuitarDraw.h"
#include "view/Playlist.h"
#include "view/ScoreDraw.h"
#include "view/ViewLayout.h"

// Does nothing when there is no frame or no label control; otherwise txtMeasureLabel is formatted
// with nNumber and sent as the label's text.
void SetMeasureLabel(CWndBase* pFrame, int nNumber)
{
    CWndBase* pLabel = pFrame ? pFrame->FindChildControl(IDC_MEASURE_LABEL) : nullptr;
    if (!pLabel) return;
    CString text;
    text.Format(txtMeasureLabel, nNumber);
    pLabel->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(text)));
}

// GetDocument may be null here, so the test guards Detach.
CMirvantaView::~CMirvantaView()
{
    // The player's timer thread must not post to this view once it is gone.
    if (CMirvantaDoc* pDoc = GetDocument()) pDoc->Transport().Detach(this);
    // The playlist globals shared with Playlist.cpp are emptied together with the view.
    g_arrPlaylist.clear();
    g_pPlayOrder.clear();
}

void CMirvantaView::OnUpdate(LPARAM lHint)
{
    m_pDragNote = nullptr;  // the change may have taken it out of the song
    CMirvantaDoc* pDoc = GetDocument();
    CFrameWnd* pFrame = GetParentFrame();
    CWndBase* pBar = pFrame ? pFrame->FindChildControl(IDC_MEASURE_SCROLL) : nullptr;
    // Without a bar, a document or a current measure, only the repaint decision below applies.
    if (pBar && pDoc && pDoc->CurrentMeasure()) {
        // The range is reset only when the number of measures can have changed; a song of 12
        // measures gives 1..12. FALSE skips a redraw, because the position set next redraws
        // anyway.
        if (lHint == kHintSong || lHint == kHintMeasureList) pBar->SetScrollRange(1, pDoc->CountMeasures(), FALSE);
        // Every hint except settings and unseen moves the thumb to the current measure's number.
        if (lHint != kHintSettings && lHint != kHintUnseen) pBar->SetScrollPos(pDoc->CurrentMeasure()->nNumber, TRUE);
    }
    // A placed note is drawn by the editor at once; the rest of the score, a preview of the next
    // measure included, stays as it is. A change nothing shows keeps the picture, a hand on the
    // guitar included; the guitar shows no measure.
    const bool bGuitarMeasure = lHint == kHintCurrentMeasure && pDoc && pDoc->Transport().IsPlaying();
    // CView::OnUpdate, and with it the repaint, is skipped for an added note, an unseen change,
    // and a measure change during playback.
    if (lHint != kHintNoteAdded && lHint != kHintUnseen && !bGuitarMeasure) CView::OnUpdate(lHint);
}

// An unchecked cast: m_pDocument is assumed to be a CMirvantaDoc or null.
CMirvantaDoc* CMirvantaView::GetDocument() const
{
    return static_cast<CMirvantaDoc*>(m_pDocument);
}

const MessageMap* CMirvantaView::GetMessageMap() const
{
    // Built once, on the first call. OnMeasureCommand depends on its range running from
    // ID_MOVE_MEASURES to ID_DELETE_MEASURES, because it derives the mode from the id.
    static constexpr MessageEntry kEntries[] = {
        msgmap::OnCreate<&CMirvantaView::OnCreate>(),
        msgmap::Message<&CMirvantaView::OnPlayMeasure>(WM_PLAY_MEASURE),
        msgmap::Message<&CMirvantaView::OnPlayFingering>(WM_PLAY_FINGERING),
        msgmap::Message<&CMirvantaView::OnPlayFinished>(WM_PLAY_FINISHED),
        msgmap::Command<&CMirvantaView::OnPlay>(ID_PLAY),
        msgmap::Command<&CMirvantaView::OnStop>(ID_STOP),
        msgmap::Command<&CMirvantaView::OnPause>(ID_PAUSE),
        msgmap::Command<&CMirvantaView::OnPlayOrPause>(ID_PLAY_OR_PAUSE),
        msgmap::Message<&CMirvantaView::OnMouseWheel>(WM_MOUSEWHEEL),
        msgmap::Command<&CMirvantaView::OnSampleSong>(ID_SAMPLE_SONG),
        msgmap::Mouse<&CMirvantaView::OnLButtonDown>(WM_LBUTTONDOWN),
        msgmap::Mouse<&CMirvantaView::OnRButtonDown>(WM_RBUTTONDOWN),
        msgmap::Mouse<&CMirvantaView::OnRButtonUp>(WM_RBUTTONUP),
        msgmap::Mouse<&CMirvantaView::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
        msgmap::CommandRange<&CMirvantaView::OnAccidental>(ID_NO_ACCIDENTAL, ID_SHARP),
        msgmap::CommandRange<&CMirvantaView::OnAddLength>(ID_LENGTH_32, ID_LENGTH_2),
        msgmap::Command<&CMirvantaView::OnLengthClear>(ID_LENGTH_CLEAR),
        msgmap::Command<&CMirvantaView::OnTriplet>(ID_TRIPLET),
        msgmap::Command<&CMirvantaView::OnNextMeasurePreview>(ID_NEXT_MEASURE_PREVIEW),
        msgmap::Command<&CMirvantaView::OnTuning>(ID_TUNING),
        msgmap::Command<&CMirvantaView::OnKeySignature>(ID_KEY_SIGNATURE),
        msgmap::Command<&CMirvantaView::OnTimeSignature>(ID_TIME_SIGNATURE),
        msgmap::Command<&CMirvantaView::OnTempo>(ID_TEMPO),
        msgmap::Command<&CMirvantaView::OnInstrument>(ID_INSTRUMENT),
        msgmap::Command<&CMirvantaView::OnCapo>(ID_CAPO),
        msgmap::Command<&CMirvantaView::OnHandPosition>(ID_HAND_POSITION),
        msgmap::Command<&CMirvantaView::OnPlayRange>(ID_PLAY_RANGE),
        msgmap::Command<&CMirvantaView::OnPlaylist>(ID_PLAYLIST),
        msgmap::CommandRange<&CMirvantaView::OnMeasureCommand>(ID_MOVE_MEASURES, ID_DELETE_MEASURES),
        msgmap::Command<&CMirvantaView::OnUnfingeredNotes>(ID_UNFINGERED_NOTES),
    };
    // CView's map is the base for messages not listed here.
    static const MessageMap kMap{CView::GetMessageMap(), kEntries};
    return &kMap;
}

int CMirvantaView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A failing base creation fails the view.
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    AttachNoteTip();
    // OpenOutput returns 0 on success, and only then is the label font set up.
    if (GetDocument()->Transport().OpenOutput(this) == 0) {
        InitLabelFont();
    } else {
        MessageBox(this, txtMidiOpenFailed, txtAppCaption, MB_ICONWARNING);
        // A failed output closes the main window, yet OnCreate still returns 0, so the closing
        // goes through the frame's SC_CLOSE.
        if (CFrameWnd* pFrame = GetParentFrame()) pFrame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

void CMirvantaView::OnDraw(CDC* pDC)
{
    CMirvantaDoc* pDoc = GetDocument();
    if (pDoc->Transport().IsPlaying()) {
        CRect rc;
        GetClientRect(&rc);
        // The guitar is sized by the client height, rc.bottom, and drawn with the song's capo.
        DrawGuitar(pDC, rc.bottom, pDoc->m_nCapo);
    } else {
        DrawScore(pDC);
    }
}

int CMirvantaView::DrawScore(CDC* pDC)
{
    const CMirvantaDoc* pDoc = GetDocument();
    const Measure* pMeasure = pDoc->CurrentMeasure();
    if (!pMeasure) return 0;  // only between freeing a song and loading the next
    CRect rc;
    GetClientRect(&rc);
    // The layout must be computed before any drawing, since the draw calls and the mouse hit tests
    // read it.
    ComputeScoreLayout(rc, pMeasure);
    DrawSignatures(pDC, pDoc);
    DrawTimeGrid(pDC, pDoc);
    DrawStaffLines(pDC, pDoc);
    for (const Note* n = pMeasure->pFirstNote; n; n = n->pNext) DrawNote(pDC, n);
    // A note of the previous measure that ends past that measure's length P is drawn again at this
    // measure's start. With P = 288, a note at 252 lasting 72 ends at 324 and is carried over.
    if (const Measure* pPrev = pMeasure->pPrev) {
        const int P = MeasureLength(pPrev);
        for (const Note* n = pPrev->pFirstNote; n; n = n->pNext)
            if (n->nStart + n->nDuration > P) DrawCarriedNote(pDC, n, P);
    }
    DrawInputPalette(pDC, pDoc);
    // The label is rewritten on every score paint, so it always shows the measure on screen.
    SetMeasureLabel(GetParentFrame(), pMeasure->nNumber);
    return 0;
}

void CMirvantaView::OnSampleSong()
{
    CMirvantaDoc* pDoc = GetDocument();
    // Asked before anything happens: Cancel keeps the song as it is.
    if (MessageBox(this, txtSampleSongAsk, txtAppCaption, MB_ICONINFORMATION | MB_OKCANCEL) == IDCANCEL) return;
    // Playback is halted before File New replaces anything.
    pDoc->Transport().Halt();
    if (CFrameWnd* pFrame = GetParentFrame()) {
        // File New goes through the frame so its save prompt runs.
        pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
        // Still modified: the user cancelled saving the song, so it must not be replaced.
        if (pDoc->IsModified()) return;
    }
    HRSRC hRes = FindResource(AfxGetResourceHandle(), IDR_SAMPLE_SONG, "SONG");
    const BYTE* pBytes = hRes ? LockResource(LoadResource(AfxGetResourceHandle(), hRes)) : nullptr;
    // A missing resource gives null bytes and size 0, and LoadSampleSong decides what that means.
    const DWORD nSize = hRes ? SizeofResource(AfxGetResourceHandle(), hRes) : 0;
    // When loading fails, the song that File New left stays in place.
    if (!pDoc->LoadSampleSong(pBytes, nSize)) return;
    pDoc->SetTitle(txtSampleTitle);
    // The sample keeps no file path of its own.
    pDoc->ClearPathName();
    pDoc->Transport().Stop();
    Invalidate();
}
