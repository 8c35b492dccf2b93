#pragma once
// The measure bar: a dialog bar with the measure scroll bar and its label. It hands its scroll
// events to the frame and gives its controls one tooltip.
#include "platform/ui/Controls.h"
#include "res/Ids.h"

class CMeasureBar : public CDialogBar {
protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnToolTipNotify(UINT nId, NMHDR* pNMHDR, LRESULT* pResult);
};
