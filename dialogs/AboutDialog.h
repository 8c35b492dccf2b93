#pragma once
// The about box: the program's icon, its name with the version, and what it does.
#include "platform/ui/Dialog.h"

class CAboutDialog : public CDialog {
public:
    explicit CAboutDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    CString m_strVersion;  // the first line

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
