#pragma once
// The dialogs of a MusicXML import: whether to take the score's fingering, and which part to read
// when several may be the guitar.
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CXmlImportDialog : public CDialog {
public:
    explicit CXmlImportDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_bFingering = TRUE;  // the score's string and finger marks become fixed values

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CXmlPartDialog : public CDialog {
public:
    explicit CXmlPartDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    std::vector<std::string> m_parts;  // the names offered, in the score's order
    int m_nPart = 0;                   // the one chosen

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
