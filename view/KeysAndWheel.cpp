// Space plays or pauses through the play bar's own commands; the wheel over the score steps a
// measure a notch through the measure bar's scroll bar, so both keep the buttons' rules.
#include <cstdint>

#include "document/MirvantaDoc.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinUser.h"
#include "view/MirvantaView.h"

void CMirvantaView::OnPlayOrPause()
{
    if (GetDocument()->Transport().IsRunning()) OnPause();
    else OnPlay();
}

LRESULT CMirvantaView::OnMouseWheel(WPARAM wParam, LPARAM)
{
    CMirvantaDoc* pDoc = GetDocument();
    CFrameWnd* pFrame = GetParentFrame();
    // During playback the scroll bar would jump the music; a wheel brushed by accident must not.
    if (pDoc->Transport().IsPlaying() || !pFrame) {
        m_nWheelTurn = 0;
        return 0;
    }
    m_nWheelTurn += static_cast<int>(static_cast<std::intptr_t>(wParam));
    for (; m_nWheelTurn >= WHEEL_DELTA; m_nWheelTurn -= WHEEL_DELTA)
        pFrame->SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (; m_nWheelTurn <= -WHEEL_DELTA; m_nWheelTurn += WHEEL_DELTA) {
        // Turning on past the last measure would append measures by the dozen.
        if (!pDoc->CurrentMeasure() || !pDoc->CurrentMeasure()->pNext) {
            m_nWheelTurn = 0;
            break;
        }
        pFrame->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    }
    return 0;
}
