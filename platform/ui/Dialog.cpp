/*
 * Runs dialogs built from an in-memory template, either modally through DoModal or as a panel
 * inside a parent window through CreateIndirect. Both paths refuse a template whose controls
 * cannot all be built, and both go through BuildControls, which sizes the widget, creates the
 * DialogState holding the controls and resets the result. EndDialog marks that state ended and
 * closes the Qt dialog, and ContinueModal reads that mark. A process-wide hook lets tests act on a
 * dialog once it shows.
 */
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include "platform/ui/DialogItems.h"
#include "platform/ui/WndImpl.h"

namespace {

ModalDialogHook& Hook()
{
    // A function-local static, so the hook exists before any dialog is built or SetModalDialogHook
    // runs.
    static ModalDialogHook hook;
    return hook;
}

// The dialog's window: closing it is Cancel, and it shows whole on its screen.
class DialogWidget : public QDialog {
public:
    DialogWidget(CDialog* pDlg, QWidget* owner) : QDialog(owner), m_pDlg(pDlg) {}

    // Escape and the close box arrive here; sending them as an IDCANCEL click lets an overridden
    // OnCancel decide, and the window closes only when EndDialog calls done.
    void reject() override { m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        KeepOnScreen(this);
    }

private:
    CDialog* m_pDlg;
};

QWidget* OwnerWidget(CWnd* pParentWnd)
{
    if (pParentWnd && pParentWnd->GetWidget()) return pParentWnd->GetWidget()->window();
    // With no usable parent, the active window owns the dialog, and there may be none.
    return QApplication::activeWindow();
}

// The template read back, when this layer can build every control it names.
std::optional<DlgTemplateInfo> ParseBuildable(std::span<const BYTE> dialogTemplate)
{
    std::optional<DlgTemplateInfo> t = ParseDialogTemplate(dialogTemplate);
    if (t)
        for (const DlgItem& entry : t->items)
            if (!ItemKindOf(entry)) return std::nullopt;
    return t;
}

// The template's font and size on the dialog's widget; the units its controls are placed in.
DialogUnits SizeToTemplate(QDialog* widget, const DlgTemplateInfo& t)
{
    const QFont font = DialogFont(t);
    widget->setFont(font);
    const DialogUnits units = DialogUnitsOf(font);
    // The fixed size is the template's cx and cy converted with the same units the controls use.
    widget->setFixedSize(units.ToPixels(0, 0, t.cx, t.cy).size());
    return units;
}

}  // namespace

void SetModalDialogHook(ModalDialogHook hook)
{
    Hook() = std::move(hook);
}

void RunModalDialogHook(CDialog& dlg)
{
    if (Hook()) Hook()(dlg);
}

CDialog::CDialog(UINT, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::InitModalIndirect(std::span<const BYTE> dialogTemplate, CWnd* pParentWnd, void*)
{
    m_template.assign(dialogTemplate.begin(), dialogTemplate.end());
    // A null parent keeps the one given to the constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return !m_template.empty();
}

INT_PTR CDialog::DoModal()
{
    const std::optional<DlgTemplateInfo> t = ParseBuildable(m_template);
    // A dialog that is already a window is not run a second time.
    if (!t || IsWindow()) return -1;

    auto* dialog = new DialogWidget(this, OwnerWidget(m_pParentWnd));
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QString::fromStdU16String(t->strCaption));
    BuildControls(dialog, nullptr, *t);
    // OnInitDialog may end the dialog itself, which the ContinueModal checks below catch; its TRUE
    // also puts the focus on the first tab stop.
    if (OnInitDialog())
        if (DialogItem* first = m_state->FirstTabStop()) GotoDlgCtrl(first);
    if (ContinueModal()) {
        dialog->show();
        if (Hook()) Hook()(*this);
        // Checked again because the hook may have ended the dialog, in which case exec is never
        // entered.
        if (ContinueModal()) dialog->exec();
    }
    // The controls go first; the widget pointer is read before DestroyWindow and deleted after it.
    m_state.reset();
    // Gone now, not later: a dialog left behind could become the owner of the next one.
    QWidget* widget = GetWidget();
    DestroyWindow();
    delete widget;
    return m_nModalResult;
}

BOOL CDialog::CreateIndirect(std::span<const BYTE> dialogTemplate, CWnd* pParentWnd)
{
    const std::optional<DlgTemplateInfo> t = ParseBuildable(dialogTemplate);
    if (!t || IsWindow() || !pParentWnd || !pParentWnd->GetWidget()) return FALSE;
    m_pParentWnd = pParentWnd;
    auto* panel = new QDialog(pParentWnd->GetWidget());
    panel->setWindowFlags(Qt::Widget);  // a part of its parent, not a window of its own
    BuildControls(panel, pParentWnd, *t);
    // Its result is ignored: a panel gives no control the focus.
    OnInitDialog();
    return TRUE;
}

void CDialog::BuildControls(QDialog* widget, CWnd* pParentWnd, const DlgTemplateInfo& t)
{
    const DialogUnits units = SizeToTemplate(widget, t);
    AttachWidget(widget, pParentWnd, 0, nullptr);
    m_state = std::make_unique<DialogState>();
    m_state->Build(*this, widget, t, units);
    InstallDialogKeys(*this, *m_state, widget);
    // Reset on each build, so a result from an earlier run is never returned.
    m_nModalResult = -1;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    // ContinueModal turns FALSE, and done below ends a running exec.
    if (m_state) m_state->bEnded = true;
    if (auto* dialog = qobject_cast<QDialog*>(GetWidget())) dialog->done(nResult);
}

BOOL CDialog::ContinueModal() const
{
    return m_state && !m_state->bEnded;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // Only CUserException becomes FALSE; any other exception leaves UpdateData.
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* control = GetDlgItem(nID)) control->SetWindowText(lpszString);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    QWidget* w = pWndCtrl ? pWndCtrl->GetWidget() : nullptr;
    if (!w) return;
    w->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

std::vector<CWnd*> CDialog::GetDlgItems() const
{
    std::vector<CWnd*> controls;
    // Empty when no dialog is built, and again once DoModal has finished.
    if (m_state)
        for (const auto& item : m_state->items) controls.push_back(item.get());
    return controls;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing a dialog is cancelling it.
    if (message == WM_CLOSE) return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    return CWnd::DefWindowProc(message, wParam, lParam);
}

const MessageMap* CDialog::GetMessageMap() const
{
    // Both handlers are virtual, so a derived dialog's OnOK or OnCancel runs for these IDs; the
    // map chains to CWnd's.
    static constexpr MessageEntry entries[] = {msgmap::Command<&CDialog::OnOK>(IDOK),
                                               msgmap::Command<&CDialog::OnCancel>(IDCANCEL)};
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}
