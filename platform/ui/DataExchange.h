#pragma once
// Dialog data exchange: moving members into a dialog's controls and back, with the checks that
// refuse an entry and keep the dialog open.
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CDialog;
class CWnd;

// Thrown by a refusal; UpdateData catches it.
class CUserException {};

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate);

    // The control nIDC, remembered as the one a later refusal returns the focus to.
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC);
    // Refuses: the focus goes back to the last control prepared and the exchange stops.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CDialog* m_pDlgWnd;

private:
    CWnd* m_pLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// An integer in an edit; a text that is not one is refused with the standard message.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The selected entry of a list, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// The checked button of the radio group that starts at nIDC, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Refuses a value outside minVal..maxVal with the standard message; checks only when reading.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
