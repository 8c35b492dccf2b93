// The measure keys move through the song exactly as the measure bar's scroll bar would, so they
// follow its rules: during playback the music jumps, and Right on a last measure with notes
// appends a new one as the bar's right arrow does.
#include "frame/MainFrame.h"

void CMainFrame::OnMeasureKey(UINT nId)
{
    static constexpr struct { UINT nId; UINT nSBCode; } kKeys[] = {
        {ID_KEY_MEASURE_PREV, SB_LINELEFT},  {ID_KEY_MEASURE_NEXT, SB_LINERIGHT}, {ID_KEY_MEASURE_PAGE_PREV, SB_PAGELEFT},
        {ID_KEY_MEASURE_PAGE_NEXT, SB_PAGERIGHT}, {ID_KEY_MEASURE_FIRST, SB_LEFT}, {ID_KEY_MEASURE_LAST, SB_RIGHT},
    };
    for (const auto& key : kKeys)
        if (key.nId == nId) OnHScroll(key.nSBCode, 0, nullptr);
}
