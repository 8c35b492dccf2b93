#pragma once
// The measure-range dialog: the measures the delete, insert, copy and move commands work on.
#include "document/MeasureOps.h"
#include "platform/ui/Dialog.h"

class CMeasureRangeDialog : public CDialog {
public:
    explicit CMeasureRangeDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nMaxMeasure = 1;  // upper bound of the up-down controls
    int m_nMode = kMeasureDelete;  // a MeasureOpMode
    int m_nFrom = 0;
    int m_nTo = 0;
    int m_nTarget = 0;  // the measure the others go before

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
