#pragma once
// The menu bar used as a user uses it: a click on a menu's title opens it, a click on an item
// runs it (a grey one does nothing).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/ui/FrameWnd.h"

// The item of a command in the menus of the frame's menu bar, and the menu it is in.
inline QAction* MenuItem(CFrameWnd* pFrame, UINT nID, QMenu** ppMenu = nullptr)
{
    auto* window = static_cast<QMainWindow*>(pFrame->GetWidget());
    for (QAction* title : window->menuBar()->actions())
        if (QMenu* menu = title->menu())
            for (QAction* item : menu->actions())
                if (item->property("mirvantaCommand").toUInt() == nID) {
                    if (ppMenu) *ppMenu = menu;
                    return item;
                }
    return nullptr;
}

// Opens the menu holding a command's item with a click on its title; the open menu, or null.
inline QMenu* OpenMenuOf(CFrameWnd* pFrame, UINT nID)
{
    QMenu* menu = nullptr;
    if (!MenuItem(pFrame, nID, &menu)) return nullptr;
    auto* window = static_cast<QMainWindow*>(pFrame->GetWidget());
    QApplication::setActiveWindow(window);
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    EXPECT_TRUE(menu->isVisible());
    return menu;
}

// Opens the item's menu and clicks the item; the menu is closed afterwards either way.
inline void ChooseMenuItem(CFrameWnd* pFrame, UINT nID)
{
    QMenu* menu = OpenMenuOf(pFrame, nID);
    ASSERT_NE(menu, nullptr) << "no menu item " << nID;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(MenuItem(pFrame, nID)).center());
    if (menu->isVisible()) menu->close();
}
