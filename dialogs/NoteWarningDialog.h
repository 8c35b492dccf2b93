#pragma once
// The note warning notice: a refusal shown beside the note it concerns, with a warning picture.
#include "platform/ui/Dialog.h"

class CNoteWarningDialog : public CDialog {
public:
    explicit CNoteWarningDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    CPoint m_ptScreen;  // where the notice's top-left corner goes, on the screen
    CString m_strMessage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// Beeps, then shows the text in the notice with its top-left corner at (x, y) of pView's client
// area. Returns 0.
int ShowNoteWarning(CWnd* pView, const char* pszText, int x, int y);
