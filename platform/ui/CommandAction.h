#pragma once
// Qt actions that carry a command identifier: menu items, tool-bar buttons and accelerators.
#include <QAction>

#include "platform/core/WinTypes.h"

class CWnd;

// 0 for actions without a command.
UINT CommandId(const QAction* action);
void SetCommandId(QAction* action, UINT nID);
// A new action of pParent that sends WM_COMMAND nID to pTarget when triggered.
QAction* NewCommandAction(QObject* pParent, const QString& text, UINT nID, CWnd* pTarget);
