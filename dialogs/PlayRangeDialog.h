#pragma once
// The play-range dialog: the first and the last measure of a stretch played over and over.
#include "platform/ui/Dialog.h"

class CPlayRangeDialog : public CDialog {
public:
    explicit CPlayRangeDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nMaxMeasure = 1;  // upper bound of the up-down controls
    int m_nFrom = 0;
    int m_nTo = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
