#pragma once
// The note-link dialog: what to do with two notes joined by a right-button drag.
#include "platform/ui/Dialog.h"

class CNoteLinkDialog : public CDialog {
public:
    explicit CNoteLinkDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    CPoint m_ptScreen;       // where the dialog's top-left corner goes, on the screen
    int m_nLinkChoice = -1;  // 0 slur, 1 slide, 2 remove the link; -1 nothing chosen

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
