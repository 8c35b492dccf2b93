// The dialog manager's keys: what Enter, Escape and the arrows do in a dialog, whichever control
// has the focus.
#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <algorithm>

#include "platform/ui/DialogItems.h"

namespace {

class DialogKeys : public QObject {
public:
    DialogKeys(CDialog& dlg, DialogState& state, QDialog* dialog) : QObject(dialog), m_dlg(dlg), m_state(state), m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: PressDefault(); return true;
        case Qt::Key_Escape: Command(IDCANCEL, nullptr); return true;
        case Qt::Key_Up:
        case Qt::Key_Left: return MoveInGroup(watched, false);
        case Qt::Key_Down:
        case Qt::Key_Right: return MoveInGroup(watched, true);
        default: return false;
        }
    }

private:
    void Command(int nID, DialogItem* pFrom)
    {
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(pFrom));
    }

    // The focused push button, else the default one; OK when the dialog has none.
    void PressDefault()
    {
        DialogItem* focused = m_state.ItemOf(m_dialog->focusWidget());
        DialogItem* target = focused && focused->Kind() == ItemKind::PushButton ? focused : m_state.DefaultButton();
        if (target && !target->IsWindowEnabled()) {
            MessageBeep(0);
            return;
        }
        Command(target ? target->GetDlgCtrlID() : IDOK, target);
    }

    // An arrow on a button moves the focus to the next or previous control of its group, round
    // the group; a radio button that gets it is checked.
    bool MoveInGroup(QObject* watched, bool bForward)
    {
        DialogItem* from = m_state.ItemOf(qobject_cast<QWidget*>(watched));
        if (!from || !qobject_cast<QAbstractButton*>(from->GetWidget())) return false;
        const std::vector<DialogItem*> group = m_state.GroupOf(from);
        const auto n = static_cast<std::ptrdiff_t>(group.size());
        const std::ptrdiff_t at = std::find(group.begin(), group.end(), from) - group.begin();
        for (std::ptrdiff_t step = 1; step < n; ++step) {
            DialogItem* to = group[static_cast<std::size_t>(((at + (bForward ? step : -step)) % n + n) % n)];
            if (!to->CanTakeFocus()) continue;
            m_dlg.GotoDlgCtrl(to);
            if (to->Kind() == ItemKind::RadioButton) {
                m_state.CheckRadio(to);
                Command(to->GetDlgCtrlID(), to);
            }
            break;
        }
        return true;
    }

    CDialog& m_dlg;
    DialogState& m_state;
    QDialog* m_dialog;
};

}  // namespace

void InstallDialogKeys(CDialog& dlg, DialogState& state, QDialog* dialog)
{
    auto* keys = new DialogKeys(dlg, state, dialog);
    dialog->installEventFilter(keys);
    // Buttons act on arrows themselves; the dialog's meaning comes first.
    for (const auto& item : state.items)
        if (qobject_cast<QAbstractButton*>(item->GetWidget())) item->GetWidget()->installEventFilter(keys);
}
