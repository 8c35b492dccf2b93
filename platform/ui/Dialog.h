#pragma once
// Modal dialogs built from a dialog template in memory, with dialog data exchange.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/MessageBox.h"
#include "platform/core/WinStyles.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Wnd.h"

struct DialogState;
struct DlgTemplateInfo;
class QDialog;

using INT_PTR = std::intptr_t;

// Buttons: messages and the notification of a click.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr UINT BN_CLICKED = 0;
// Combo boxes.
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr LRESULT CB_ERR = -1;
// List boxes.
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;  // lParam: a CString* that receives the entry
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;  // matches case too
constexpr LRESULT LB_ERR = -1;
// Up-down controls: a range packs the upper bound into the low 16 bits and the lower into the high.
constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;

constexpr inline WPARAM MAKEWPARAM(int lo, int hi)
{
    return static_cast<WPARAM>((static_cast<DWORD>(lo) & 0xFFFF) | ((static_cast<DWORD>(hi) & 0xFFFF) << 16));
}
constexpr inline LPARAM MAKELONG(int lo, int hi) { return MAKELPARAM(lo, hi); }

class CDialog : public CWnd {
public:
    // nIDTemplate names no resource here: the template always comes through InitModalIndirect.
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Keeps a copy of the template for DoModal; FALSE for an empty one.
    BOOL InitModalIndirect(std::span<const BYTE> dialogTemplate, CWnd* pParentWnd = nullptr,
                           void* lpDialogInit = nullptr);
    // Builds the dialog from a child template inside pParentWnd's window, with no loop of its
    // own: it lives in its parent's modal loop until EndDialog. FALSE when it cannot be built.
    BOOL CreateIndirect(std::span<const BYTE> dialogTemplate, CWnd* pParentWnd);
    // Builds the dialog from the template and runs it until EndDialog: returns EndDialog's
    // result (IDOK, IDCANCEL), or -1 when the template cannot be built (then nothing shows).
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // TRUE while the dialog runs.
    BOOL ContinueModal() const;

    // Fills the controls from the members, or with TRUE reads and checks them; FALSE when a
    // check refused an entry (the user has been told and the control has the focus).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Sets the text of control nID, when the dialog has it.
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    // Gives a control the focus; an edit's text is selected, ready to be typed over.
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // The controls in template order, while the dialog runs.
    std::vector<CWnd*> GetDlgItems() const;

protected:
    // Runs after the controls exist and before the dialog shows; the base fills the controls.
    // TRUE lets the first tab stop take the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    // OK: the data exchange with checks, then the end with IDOK; a refusal keeps the dialog.
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const MessageMap* GetMessageMap() const override;

private:
    // Makes widget the dialog's window, sized to the template, with the template's controls.
    void BuildControls(QDialog* widget, CWnd* pParentWnd, const DlgTemplateInfo& t);

    std::vector<BYTE> m_template;
    CWnd* m_pParentWnd;
    std::unique_ptr<DialogState> m_state;  // the built controls, while the dialog runs
    int m_nModalResult = -1;
};

// Tests drive a dialog from here: it is called when the dialog has shown, before it waits.
using ModalDialogHook = std::function<void(CDialog&)>;
void SetModalDialogHook(ModalDialogHook hook);
// Hands the hook a dialog that shows inside another modal window, such as a file dialog's panel.
void RunModalDialogHook(CDialog& dlg);
