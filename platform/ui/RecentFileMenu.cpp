/*
 * Keeps a recent-files block in the frame's menu up to date. It finds the action with nFirstID and
 * the menu that directly holds it, then makes sure IDs nFirstID to nFirstID+nMaxItems-1 exist
 * there in order, creating any that are missing. Each slot's text comes from texts. Slots without
 * a text are hidden, except the first, which shows pszNone.
 */
#include "platform/ui/RecentFileMenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/CommandAction.h"
#include "platform/ui/FrameWnd.h"

namespace {

// The action of the command in these actions or their sub-menus, with the menu that holds it.
QAction* FindCommand(const QList<QAction*>& actions, UINT nID, QMenu** ppMenu)
{
    for (QAction* a : actions) {
        if (QMenu* sub = a->menu()) {
            if (QAction* found = FindCommand(sub->actions(), nID, ppMenu)) {
                // Set only when still null, so the deepest menu, the one directly holding the
                // action, is kept.
                if (!*ppMenu) *ppMenu = sub;
                return found;
            }
        } else if (CommandId(a) == nID) {
            return a;
        }
    }
    return nullptr;
}

}  // namespace

void UpdateRecentFileMenu(CFrameWnd* pFrame, UINT nFirstID, int nMaxItems, const std::vector<CString>& texts,
                          const char* pszNone)
{
    auto* window = qobject_cast<QMainWindow*>(pFrame->GetWidget());
    QMenu* menu = nullptr;
    QAction* first = window ? FindCommand(window->menuBar()->actions(), nFirstID, &menu) : nullptr;
    if (!first || !menu) return;
    QAction* previous = nullptr;
    for (int i = 0; i < nMaxItems; ++i) {
        const UINT nID = nFirstID + static_cast<UINT>(i);
        QMenu* unused = nullptr;
        // Later slots are searched only in the same menu; the throwaway out-parameter is not
        // needed.
        QAction* item = i == 0 ? first : FindCommand(menu->actions(), nID, &unused);
        if (!item) {
            item = NewCommandAction(menu, QString(), nID, pFrame);
            item->setStatusTip(first->statusTip());
            const QList<QAction*> actions = menu->actions();
            const qsizetype after = actions.indexOf(previous) + 1;
            // The new item goes just after the previous slot, or at the end when that slot is last
            // (a nullptr "before" appends).
            menu->insertAction(after < actions.size() ? actions[after] : nullptr, item);
            pFrame->RegisterCommandAction(item);
        }
        const bool bUsed = i < static_cast<int>(texts.size());
        // With 2 texts and nMaxItems 4, slots 0 and 1 show the texts and slots 2 and 3 go empty
        // and hidden. With no texts, slot 0 shows pszNone and stays visible.
        item->setText(QString::fromUtf8(bUsed ? texts[static_cast<std::size_t>(i)].c_str() : i == 0 ? pszNone : ""));
        item->setVisible(bUsed || i == 0);
        previous = item;
    }
}
