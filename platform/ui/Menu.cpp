/*
 * Implements CMenu over a Qt menu bar. Positions count only the top-level actions. Command IDs are
 * searched through every sub-menu.
 */
#include "platform/ui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "platform/ui/CommandAction.h"

namespace {

// The top-level action at nPosition, or null.
QAction* TopAction(QMenuBar* bar, UINT nPosition)
{
    const QList<QAction*> actions = bar->actions();
    // Negative positions are rejected by the callers before the cast, so only too-large positions
    // reach the check here and give null.
    return nPosition < static_cast<UINT>(actions.size()) ? actions[static_cast<int>(nPosition)] : nullptr;
}

// Depth-first search that tests each action before its sub-menu, so the first match in bar order
// wins.
QAction* FindCommand(const QList<QAction*>& actions, UINT nID)
{
    for (QAction* a : actions) {
        if (CommandId(a) == nID) return a;
        if (a->menu())
            if (QAction* found = FindCommand(a->menu()->actions(), nID)) return found;
    }
    return nullptr;
}

}  // namespace

int CMenu::GetMenuItemCount() const
{
    // Gives -1 when there is no bar.
    return m_bar ? static_cast<int>(m_bar->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    QAction* a = m_bar && nPos >= 0 ? TopAction(m_bar, static_cast<UINT>(nPos)) : nullptr;
    if (!a) return static_cast<UINT>(-1);
    // A top-level item with a sub-menu reports 0, not its own ID.
    return a->menu() ? 0 : CommandId(a);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    QAction* a = nullptr;
    // With MF_BYPOSITION, nIDItem is a top-level index, not a command.
    if (m_bar) a = (nFlags & MF_BYPOSITION) ? TopAction(m_bar, nIDItem) : FindCommand(m_bar->actions(), nIDItem);
    rString = a ? CString(a->text().toUtf8().toStdString()) : CString();
    // An item that is not found leaves rString empty and returns 0.
    return rString.GetLength();
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_bar) return FALSE;
    QAction* a = (nFlags & MF_BYPOSITION) ? TopAction(m_bar, nPosition) : FindCommand(m_bar->actions(), nPosition);
    if (!a) return FALSE;
    // Detaching the sub-menu turns a popup into a plain command item.
    a->setMenu(nullptr);
    a->setText(QString::fromUtf8(lpszNewItem ? lpszNewItem : ""));
    SetCommandId(a, nIDNewItem);
    return TRUE;
}
