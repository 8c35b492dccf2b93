#pragma once
// The finger/string dialog: fixes the finger, the string or both of a note the fingering left
// incomplete.
#include "platform/ui/Dialog.h"

// Which of a note's values are missing; the other group of buttons is disabled.
enum FingerStringMode { kMissingFinger = 1, kMissingString = 2, kMissingBoth = 3 };

class CFingerStringDialog : public CDialog {
public:
    explicit CFingerStringDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nMode = kMissingBoth;
    CPoint m_ptScreen;          // where the dialog's top-left corner goes, on the screen
    int m_nFingerChoice = -1;   // 0 open string, 1..4 finger; -1 none
    int m_nStringChoice = -1;   // 0..5 for strings 1..6; -1 none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
