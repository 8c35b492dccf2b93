/*
 * Moves values between a dialog's members and its controls, in the direction m_bSaveAndValidate
 * picks. Each DDX_ function first prepares its control, which is remembered, so a later refusal
 * from Fail or DDV_MinMaxInt returns the focus there. A refusal throws CUserException, which ends
 * the whole exchange.
 */
#include "platform/ui/DataExchange.h"

#include "platform/core/AppBase.h"
#include "platform/ui/DialogItems.h"

namespace {

// The standard refusals, as the platform words them.
constexpr const char* kNotAnInteger = "整数を入力してください。";
constexpr const char* kIntegerOutOfRange = "%d から %d までの整数を入力してください。";

}  // namespace

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* control = m_pDlgWnd->GetDlgItem(nIDC);
    // A table that names a control the dialog lacks stops the exchange rather than crash.
    if (!control) throw CUserException();
    // Kept for Fail, so a check that follows this exchange puts the focus back on this control.
    m_pLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* control = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // The focus moves only while reading controls and only once some control has been prepared;
    // the throw happens either way.
    if (m_bSaveAndValidate && m_pLastControl) m_pDlgWnd->GotoDlgCtrl(m_pLastControl);
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* edit = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%d", value);
        edit->SetWindowText(text);
        return;
    }
    // Empty text, trailing characters and numbers outside int are refused; Fail throws, so value
    // keeps its old content.
    const std::optional<int> number = ParseDialogInt(edit->GetWindowText());
    if (!number) {
        AfxMessageBox(kNotAnInteger, MB_OK | MB_ICONWARNING);
        pDX->Fail();
    }
    value = *number;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = control->GetWindowText();
    else control->SetWindowText(value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    CWnd* list = pDX->PrepareCtrl(nIDC);
    // No selection comes back as CB_ERR, so index becomes -1.
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(list->SendMessage(CB_GETCURSEL));
    else list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    auto* first = dynamic_cast<DialogItem*>(pDX->PrepareCtrl(nIDC));
    // A control that is not a dialog item gives an empty group: writing checks nothing and reading
    // yields -1.
    const std::vector<DialogItem*> radios = first ? first->RadioGroup() : std::vector<DialogItem*>();
    if (!pDX->m_bSaveAndValidate) {
        for (std::size_t i = 0; i < radios.size(); ++i)
            radios[i]->SendMessage(BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    value = -1;
    // When several are checked, the last one wins.
    for (std::size_t i = 0; i < radios.size(); ++i)
        if (radios[i]->SendMessage(BM_GETCHECK) == BST_CHECKED) value = static_cast<int>(i);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* box = pDX->PrepareCtrl(nIDC);
    // The raw check state is stored; writing checks the box only for BST_CHECKED, so any other
    // value clears it.
    if (pDX->m_bSaveAndValidate) value = static_cast<int>(box->SendMessage(BM_GETCHECK));
    else box->SendMessage(BM_SETCHECK, value == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Bounds are inclusive; call it after the DDX_ of the same control so that a refusal focuses
    // that control.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString text;
    text.Format(kIntegerOutOfRange, minVal, maxVal);
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    pDX->Fail();
}
