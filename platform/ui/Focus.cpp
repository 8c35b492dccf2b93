/*
 * Maps the keyboard focus between Qt widgets and the program's windows, in both directions.
 */
#include "platform/ui/Focus.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/WndImpl.h"

CWnd* GetFocusWnd()
{
    return WndFromWidget(QApplication::focusWidget());
}

void SetFocusWnd(CWnd* pWnd)
{
    if (QWidget* w = pWnd ? pWnd->GetWidget() : nullptr) w->setFocus(Qt::OtherFocusReason);
}
