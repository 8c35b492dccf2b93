/*
 * Keeps a command identifier as a dynamic Qt property on each action and turns a triggered action
 * into WM_COMMAND for its target window. An action without the property reads as 0 and sends
 * nothing.
 */
#include "platform/ui/CommandAction.h"

#include "platform/ui/Wnd.h"

namespace {
const char* kCommandProperty = "mirvantaCommand";
}

UINT CommandId(const QAction* action)
{
    return action ? action->property(kCommandProperty).toUInt() : 0;
}

void SetCommandId(QAction* action, UINT nID)
{
    action->setProperty(kCommandProperty, nID);
}

QAction* NewCommandAction(QObject* pParent, const QString& text, UINT nID, CWnd* pTarget)
{
    auto* action = new QAction(text, pParent);
    SetCommandId(action, nID);
    // The identifier is read when triggered, so a modified item sends its new command.
    QObject::connect(action, &QAction::triggered, action, [action, pTarget] {
        if (const UINT id = CommandId(action)) pTarget->SendMessage(WM_COMMAND, id, 0);
    });
    return action;
}
