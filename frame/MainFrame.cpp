/*
 * The main frame window. On creation it builds a rebar holding the standard tool bar, the four
 * program bars and the measure bar, then adds a status bar. It routes messages through a static
 * map chained to CFrameWnd's. Scroll events reach OnHScroll from two places: the measure bar
 * forwards them, and the measure keys are turned into them by OnMeasureKey. OnHScroll then picks
 * ScrollWhilePlaying or ScrollScore by the transport's state. In both, the scroll bar's position
 * is a measure number.
 */
#include "frame/MainFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/MirvantaDoc.h"
#include "frame/FrameResources.h"
#include "frame/WindowState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

namespace {

// Zero-based, so this is the fourth item of the menu registered in FrameResources.cpp.
constexpr int kSamplePosition = 3;  // the sample item's place on the menu bar: after File, Edit, View
// Number of measures one page step moves, for PgUp/PgDn and for clicks on the scroll bar's track.
constexpr int kPageMeasures = 8;

// Button ids in display order, with ID_SEPARATOR marking gaps. CreateBar takes each array's length
// as its button count.
constexpr UINT kPlayButtons[] = {ID_PLAY, ID_PLAY_RANGE, ID_PLAYLIST, ID_SEPARATOR, ID_PAUSE, ID_SEPARATOR, ID_STOP};
constexpr UINT kSongButtons[] = {ID_TUNING, ID_KEY_SIGNATURE, ID_TIME_SIGNATURE, ID_TEMPO, ID_INSTRUMENT, ID_CAPO};
constexpr UINT kMeasureButtons[] = {ID_DELETE_MEASURES, ID_INSERT_MEASURE, ID_COPY_MEASURES, ID_MOVE_MEASURES,
                                    ID_SEPARATOR, ID_NEXT_MEASURE_PREVIEW};
constexpr UINT kNoteButtons[] = {ID_SHARP, ID_FLAT, ID_NATURAL, ID_NO_ACCIDENTAL, ID_SEPARATOR,
                                 ID_LENGTH_CLEAR, ID_LENGTH_2, ID_LENGTH_4, ID_LENGTH_8, ID_LENGTH_16, ID_LENGTH_32,
                                 ID_SEPARATOR, ID_TRIPLET, ID_SEPARATOR, ID_HAND_POSITION, ID_SEPARATOR,
                                 ID_UNFINGERED_NOTES};
// The leading ID_SEPARATOR is pane 0, the message pane that OnCreate fills with the ready text.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The frame's own tooltip of a command; null for commands it leaves to the standard handling.
const char* OwnToolTip(UINT nId)
{
    // Tooltip texts for the play, song, measure and note bars. The standard tool bar's commands
    // are absent on purpose, so they get the default tooltip.
    static const struct { UINT nId; const ScrambledText* pText; } kTips[] = {
        {ID_PLAY, &txtTipPlay},
        {ID_PLAY_RANGE, &txtTipPlayRange},
        {ID_STOP, &txtTipStop},
        {ID_PAUSE, &txtTipPause},
        {ID_PLAYLIST, &txtTipPlaylist},
        {ID_TUNING, &txtTipTuning},
        {ID_KEY_SIGNATURE, &txtTipKey},
        {ID_TIME_SIGNATURE, &txtTipTime},
        {ID_TEMPO, &txtTipTempo},
        {ID_INSTRUMENT, &txtTipInstrument},
        {ID_CAPO, &txtTipCapo},
        {ID_NEXT_MEASURE_PREVIEW, &txtTipNextMeasure},
        {ID_MOVE_MEASURES, &txtTipMoveMeasures},
        {ID_COPY_MEASURES, &txtTipCopyMeasures},
        {ID_INSERT_MEASURE, &txtTipInsertMeasure},
        {ID_DELETE_MEASURES, &txtTipDeleteMeasures},
        {ID_UNFINGERED_NOTES, &txtTipUnfingered},
        {ID_HAND_POSITION, &txtTipHandPosition},
        {ID_TRIPLET, &txtTipTriplet},
        {ID_LENGTH_32, &txtTipLength32},
        {ID_LENGTH_16, &txtTipLength16},
        {ID_LENGTH_8, &txtTipLength8},
        {ID_LENGTH_4, &txtTipLength4},
        {ID_LENGTH_2, &txtTipLength2},
        {ID_LENGTH_CLEAR, &txtTipLengthClear},
        {ID_NO_ACCIDENTAL, &txtTipNoAccidental},
        {ID_NATURAL, &txtTipNatural},
        {ID_FLAT, &txtTipFlat},
        {ID_SHARP, &txtTipSharp},
    };
    // Linear search; a command with no entry gets null, which makes OnToolTipText return FALSE.
    for (const auto& t : kTips)
        if (t.nId == nId) return t.pText->Get();
    return nullptr;
}

// N is deduced from the array, so the button count passed to SetButtons always matches the array.
// The bar's bitmap is loaded from nBitmap.
template <std::size_t N>
BOOL CreateBar(CToolBar& bar, CWnd* pParent, UINT nBitmap, const UINT (&buttons)[N])
{
    if (!bar.CreateEx(pParent, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP)) return FALSE;
    bar.LoadBitmap(nBitmap);
    return bar.SetButtons(buttons, static_cast<int>(N));
}

}  // namespace

// Resources are registered before the window exists, because OnCreate loads the menu, the tool bar
// and the measure bar layout by their ids.
CMainFrame::CMainFrame()
{
    RegisterFrameResources();
    m_strTitle = txtFrameTitle.Get();
}

const MessageMap* CMainFrame::GetMessageMap() const
{
    static constexpr MessageEntry entries[] = {
        msgmap::OnCreate<&CMainFrame::OnCreate>(),
        msgmap::OnHScroll<&CMainFrame::OnHScroll>(),
        msgmap::OnNotify<&CMainFrame::OnToolTipText>(),
        msgmap::Message<&CMainFrame::OnCloseWindow>(WM_CLOSE),
        msgmap::Command<&CMainFrame::OnNextPane>(ID_NEXT_PANE),
        msgmap::Command<&CMainFrame::OnNextPane>(ID_PREV_PANE),
        msgmap::CommandRange<&CMainFrame::OnMeasureKey>(ID_KEY_MEASURE_PREV, ID_KEY_MEASURE_LAST),
    };
    static const MessageMap map{CFrameWnd::GetMessageMap(), entries};
    return &map;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base creation runs first so the menu exists before the sample item is replaced.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // Replaces the sample placeholder by position with the sample-song command and its text. This
    // is skipped when the frame has no menu.
    if (CMenu* menu = GetMenu())
        menu->ModifyMenu(kSamplePosition, MF_BYPOSITION | MF_STRING, ID_SAMPLE_SONG, txtMenuSampleSong);
    // Any bar that fails to be created makes OnCreate return -1, and the window is not created.
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS)) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
    if (!CreateBar(m_wndPlayBar, this, IDB_PLAY_BAR, kPlayButtons) || !CreateBar(m_wndSongBar, this, IDB_SONG_BAR, kSongButtons) ||
        !CreateBar(m_wndMeasureEditBar, this, IDB_MEASURE_EDIT_BAR, kMeasureButtons) || !CreateBar(m_wndNoteBar, this, IDB_NOTE_BAR, kNoteButtons))
        return -1;
    m_wndMeasureBar.Create(this, IDD_MEASURE_BAR, WS_CHILD, 59647);
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    m_wndStatusBar.SetPaneText(0, txtStatusReady);

    // The note bar's band uses RBBS_BREAK, so it and the measure bar after it start a second row.
    // The standard tool bar and the measure bar get no band title.
    constexpr DWORD kBandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;
    m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, kBandStyle);
    m_wndReBar.AddBar(&m_wndPlayBar, txtBandPlay, nullptr, kBandStyle);
    m_wndReBar.AddBar(&m_wndSongBar, txtBandSong, nullptr, kBandStyle);
    m_wndReBar.AddBar(&m_wndMeasureEditBar, txtBandMeasure, nullptr, kBandStyle);
    m_wndReBar.AddBar(&m_wndNoteBar, txtBandNote, nullptr, RBBS_BREAK);
    m_wndReBar.AddBar(&m_wndMeasureBar, nullptr, nullptr, kBandStyle);

    // The scroll bar starts at position 1 in the range 1..1.
    if (CWnd* bar = MeasureScrollBar()) {
        bar->SetScrollPos(1, FALSE);
        bar->SetScrollRange(1, 1, TRUE);
    }
    return 0;
}

LRESULT CMainFrame::OnCloseWindow(WPARAM, LPARAM)
{
    // Saved before the base close, while the window is still visible, because SaveWindowState
    // writes nothing for a hidden window.
    SaveWindowState(this);
    CFrameWnd::OnClose();
    return 0;
}

CWnd* CMainFrame::MeasureScrollBar() const
{
    // Null when the measure bar has no control with that id.
    return m_wndMeasureBar.GetDlgItem(IDC_MEASURE_SCROLL);
}

BOOL CMainFrame::OnToolTipText(UINT nId, NMHDR* pNMHDR, LRESULT* pResult)
{
    // Only ANSI text requests are answered here; any other code returns FALSE to the default
    // handling.
    if (pNMHDR->code != TTN_NEEDTEXTA) return FALSE;
    // A nonzero idFrom is taken as the command id; otherwise the handler's nId is used.
    const UINT nCmd = static_cast<UINT>(pNMHDR->idFrom ? pNMHDR->idFrom : nId);
    const char* own = OwnToolTip(nCmd);
    if (!own) return FALSE;
    // The play bar's keys have no menu item to show them, so their buttons name them.
    std::string tip = own;
    if (nCmd == ID_PLAY || nCmd == ID_PAUSE) tip += " (Space)";
    else if (nCmd == ID_STOP) tip += " (Esc)";
    // Example: with a limit of 79 bytes, a 3-byte character occupying bytes 78 to 80 has a
    // continuation byte at index 79. n steps back to 78, so bytes 0..77 are copied and the partial
    // character is dropped.
    const char* text = tip.c_str();
    auto* ttt = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
    // Copied whole characters only: the buffer is short for Japanese.
    std::size_t n = std::min(std::strlen(text), sizeof(ttt->szText) - 1);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(ttt->szText, text, n);
    ttt->szText[n] = '\0';
    // lpszText points at the copy in the notification's own buffer, because tip is destroyed when
    // this function returns.
    ttt->lpszText = ttt->szText;
    *pResult = 0;
    return TRUE;
}

void CMainFrame::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // Ignores the scroll when there is no active document or no scroll bar.
    auto* doc = static_cast<CMirvantaDoc*>(GetActiveDocument());
    CWnd* bar = MeasureScrollBar();
    if (!doc || !bar) return;
    // During playback a scroll moves the music; otherwise it changes the measure shown.
    if (doc->Transport().IsPlaying()) ScrollWhilePlaying(doc, bar, nSBCode, static_cast<int>(nPos));
    else ScrollScore(doc, bar, nSBCode, static_cast<int>(nPos));
}

// Each step is clamped to the scroll range. Example: at position 5 with a maximum of 10,
// SB_PAGERIGHT gives min(5 + 8, 10) = 10.
void CMainFrame::ScrollWhilePlaying(CMirvantaDoc* pDoc, CWnd* pBar, UINT nSBCode, int nPos)
{
    CTransport& transport = pDoc->Transport();
    int nMin = 0, nMax = 0;
    pBar->GetScrollRange(&nMin, &nMax);
    const int cur = pBar->GetScrollPos();
    int pos = 0;
    switch (nSBCode) {
    case SB_LINERIGHT: pos = std::min(cur + 1, nMax); break;
    case SB_PAGERIGHT: pos = std::min(cur + kPageMeasures, nMax); break;
    case SB_LINELEFT: pos = std::max(cur - 1, nMin); break;
    case SB_PAGELEFT: pos = std::max(cur - kPageMeasures, nMin); break;
    case SB_LEFT: pos = nMin; break;
    case SB_RIGHT: pos = nMax; break;
    case SB_THUMBPOSITION: pos = nPos; break;
    case SB_THUMBTRACK:
        // Dragging the thumb halts the music and only updates the label. The SB_THUMBPOSITION that
        // follows on release restarts it at the chosen measure.
        transport.Halt();
        SetMeasureLabel(this, nPos);
        return;
    // Other codes, such as SB_ENDSCROLL, change nothing.
    default: return;
    }
    // Jump: the music goes on from the chosen measure, also after a pause.
    pBar->SetScrollPos(pos, TRUE);
    transport.SeekAndPlay(pos);
}

// Every step except SB_LINERIGHT sets the scroll position and selects the measure with that
// number. SB_LINERIGHT follows the document's measure list, so it can add a measure past the end.
void CMainFrame::ScrollScore(CMirvantaDoc* pDoc, CWnd* pBar, UINT nSBCode, int nPos)
{
    int nMin = 0, nMax = 0;
    pBar->GetScrollRange(&nMin, &nMax);
    const int cur = pBar->GetScrollPos();
    int pos = 0;
    switch (nSBCode) {
    case SB_LINERIGHT: {
        Measure* m = pDoc->CurrentMeasure();
        if (!m) return;
        // The next measure is selected if it exists. At the last measure, a new one is appended if
        // that measure has notes or the previous measure overflows. Otherwise the same measure is
        // selected again.
        if (m->pNext)
            pDoc->SetCurrentMeasure(m->pNext);
        else if (CountNotes(m) > 0 || PrevMeasureOverflows(m))
            pDoc->AppendMeasureAtEnd();  // an empty last measure cannot be followed by another one
        else
            pDoc->SetCurrentMeasure(m);
        return;
    }
    case SB_PAGERIGHT: pos = std::min(cur + kPageMeasures, nMax); break;
    case SB_PAGELEFT: pos = std::max(cur - kPageMeasures, nMin); break;
    case SB_LINELEFT: pos = std::max(cur - 1, nMin); break;
    case SB_LEFT: pos = nMin; break;
    case SB_RIGHT: pos = nMax; break;
    case SB_THUMBPOSITION: pos = nPos; break;
    // Dragging only updates the label; the measure changes when the thumb is released.
    case SB_THUMBTRACK: SetMeasureLabel(this, nPos); return;
    default: return;
    }
    pBar->SetScrollPos(pos, TRUE);
    // FindMeasure's result is passed to SetCurrentMeasure as it is.
    pDoc->SetCurrentMeasure(pDoc->FindMeasure(pos));
}
