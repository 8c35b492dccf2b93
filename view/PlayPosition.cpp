// The playing position on the guitar: the measure bar follows 0x401, the hand and the sounding
// strings follow 0x402 (0x403, the end of a playlist's song, is Playlist.cpp's).
#include <cstddef>
#include <cstdint>

#include "document/MirvantaDoc.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "view/GuitarDraw.h"
#include "view/MirvantaView.h"
#include "view/PlayPosition.h"

// The hand on screen, so the next block can erase it first. The fret starts as the capo + 1 of the
// first block's song.
std::int8_t g_chShownFret = 0;
std::int8_t g_chShownSpan = 1;
static bool s_bShownFretSet = false;

void ResetShownHand()
{
    s_bShownFretSet = false;
    g_chShownSpan = 1;
}

LRESULT CMirvantaView::OnPlayMeasure(WPARAM wParam, LPARAM)
{
    // Posted just before Stop: the score is already back and must not move under the user.
    if (!GetDocument()->Transport().IsPlaying()) return 0;
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame) return 0;
    const int nNumber = static_cast<int>(wParam);
    if (CWndBase* pBar = pFrame->FindChildControl(IDC_MEASURE_SCROLL)) pBar->SetScrollPos(nNumber, TRUE);
    SetMeasureLabel(pFrame, nNumber);
    GetDocument()->Transport().MeasureReached(nNumber);
    return 0;
}

LRESULT CMirvantaView::OnPlayFingering(WPARAM wParam, LPARAM lParam)
{
    if (!GetDocument()->Transport().IsPlaying()) return 0;  // a late hand would draw over the score
    std::uint8_t bytes[handblock::kBytes];
    if (GetDocument()->Transport().Player().CopyHandDisplay(wParam, lParam, bytes)) ShowHandPicture(bytes);
    return 0;
}

void CMirvantaView::ShowHandPicture(const std::uint8_t (&bytes)[handblock::kBytes])
{
    const auto* D = reinterpret_cast<const std::int8_t*>(bytes);
    using namespace handblock;
    // A hand reaching past the nineteenth fret cannot be drawn.
    if (D[kLastFingerFret] >= 20 && D[kLastFingerFret] <= 99) return;
    const int nCapo = GetDocument()->m_nCapo;
    if (!s_bShownFretSet) {
        g_chShownFret = static_cast<std::int8_t>(nCapo + 1);
        s_bShownFretSet = true;
    }
    CDC* pDC = GetDC();
    if (g_chShownSpan != 0) EraseHandArea(pDC, g_chShownFret, g_chShownSpan, nCapo);
    g_chShownFret = D[kFirstFingerFret];
    g_chShownSpan = static_cast<std::int8_t>(D[kLastFingerFret] - D[kFirstFingerFret] + 1);
    DrawStrings(pDC, static_cast<std::uint8_t>(D[kSoundMask]), D + kStringFrets, nCapo);
    for (int k = 0; k < 4; ++k) {
        const std::int8_t* f = D + Finger(k);
        DrawFinger(pDC, f[kFret], f[kSlot], f + kStringEntries, f + kStateEntries);
    }
    DrawHand(pDC, D[kFirstFingerFret], D[kFirstFingerFret + kSlot], D[kLastFingerFret], D[kLastFingerFret + kSlot]);
    ReleaseDC(pDC);
}
