#pragma once
// One integer in an edit with an up-down control: the tempo, or the hand position of a measure.
#include "platform/ui/Dialog.h"

constexpr int kLowestTempo = 10;  // quarter notes per minute
constexpr int kHighestTempo = 300;
constexpr int kLowestHandPosition = 1;  // the fret under the first finger
constexpr int kHighestHandPosition = 19;

class CNumberInputDialog : public CDialog {
public:
    enum Mode { kTempo = 0, kHandPosition = 1 };

    explicit CNumberInputDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nMode = kTempo;  // chooses the up-down control's range
    int m_nValue = 0;      // any integer: the commands check the range

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
