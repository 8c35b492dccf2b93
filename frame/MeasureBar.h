#pragma once
// The measure bar: a dialog bar with the measure scroll bar and its label. It hands its scroll
// events to the frame and gives its controls one tooltip.
#include "platform/ui/Controls.h"

constexpr UINT IDD_MEASURE_BAR = 145;
constexpr UINT IDC_MEASURE_BAR_SCROLL = 1062;
constexpr UINT IDC_MEASURE_BAR_LABEL = 1065;

class CMeasureBar : public CDialogBar {
protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnToolTipNotify(UINT nId, NMHDR* pNMHDR, LRESULT* pResult);
};
