#pragma once
// The capo dialog: no capo, or a capo at fret 1 to 12.
#include "platform/ui/Dialog.h"

constexpr int kHighestCapoFret = 12;

class CCapoDialog : public CDialog {
public:
    explicit CCapoDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nCapoChoice = -1;  // the capo fret, 0 for none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
