/*
 * Builds the main window from its resources and keeps the state of its commands current. LoadFrame
 * makes the Qt main window with a top strip for bars, the menu and the accelerator actions, then
 * attaches the widget; the WM_CREATE this sends runs OnCreate, which makes the view from the
 * create context. Every command action is collected in FrameImpl. UpdateCommandUI runs when the
 * event loop is about to wait and when a submenu opens, and sets each action's enabled and checked
 * state from the update handlers. The Exit command sends WM_CLOSE, which DefWindowProc turns into
 * OnClose, so it asks the document first.
 */
#include "platform/ui/FrameWnd.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QMainWindow>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>
#include <utility>

#include "platform/core/AppBase.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ResourceImage.h"
#include "platform/ui/UiResources.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace {

// The window's first size in pixels; LoadFrame shrinks it to fit the primary screen.
constexpr int kDefaultWidthPx = 1200;
constexpr int kDefaultHeightPx = 720;

// Turns an accelerator entry into a Qt shortcut by mapping its virtual key to a Qt key and OR-ing
// in the modifiers.
QKeySequence KeyOf(const Accelerator& a)
{
    static const std::pair<UINT, int> kNamedKeys[] = {
        {VK_ESCAPE, Qt::Key_Escape}, {VK_PRIOR, Qt::Key_PageUp}, {VK_NEXT, Qt::Key_PageDown}, {VK_END, Qt::Key_End},
        {VK_HOME, Qt::Key_Home},     {VK_LEFT, Qt::Key_Left},    {VK_RIGHT, Qt::Key_Right},
    };
    int key = static_cast<int>(a.key);  // letters, digits and Space share their codes with Qt
    // Function keys F1 to F12 map one to one, for example VK_F1 + 4 becomes Qt::Key_F5; keys
    // outside that range keep their code unless the named table below matches.
    if (a.key >= VK_F1 && a.key < VK_F1 + 12) key = Qt::Key_F1 + static_cast<int>(a.key - VK_F1);
    for (const auto& [vk, qtKey] : kNamedKeys)
        if (a.key == vk) key = qtKey;
    int mods = 0;
    if (a.fVirt & FSHIFT) mods |= Qt::ShiftModifier;
    if (a.fVirt & FCONTROL) mods |= Qt::ControlModifier;
    if (a.fVirt & FALT) mods |= Qt::AltModifier;
    return QKeySequence(key | mods);
}

// Fills a menu bar or menu recursively: an entry with sub-items becomes a submenu, an ID of 0 a
// separator, and any other entry a command action. Only command actions are appended to actions,
// so that UpdateCommandUI can refresh them.
void BuildMenu(QWidget* parentMenu, const std::vector<MenuItem>& items, CFrameWnd* frame, std::vector<QAction*>& actions)
{
    for (const MenuItem& item : items) {
        const QString text = QString::fromUtf8(item.strText.c_str());
        if (!item.subItems.empty()) {
            auto* sub = new QMenu(text, parentMenu);
            BuildMenu(sub, item.subItems, frame, actions);
            // Refreshes every command state just before the submenu shows, so its items are never
            // stale even when no idle pass has run.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [frame] { frame->UpdateCommandUI(); });
            parentMenu->addAction(sub->menuAction());
        } else if (item.nID == 0) {
            auto* sep = new QAction(parentMenu);
            sep->setSeparator(true);
            parentMenu->addAction(sep);
        } else {
            QAction* a = NewCommandAction(parentMenu, text, item.nID, frame);
            // The status bar shows this prompt while the item is highlighted.
            a->setStatusTip(QString::fromUtf8(FindCommandPrompt(item.nID).c_str()));
            parentMenu->addAction(a);
            actions.push_back(a);
        }
    }
}

}  // namespace

// What the frame owns behind its public class, so Qt types stay out of the header.
struct FrameImpl {
    QMainWindow* window = nullptr;
    QWidget* top = nullptr;  // holds the bars above the view
    // Menu items, accelerators and registered tool-bar actions; several entries may share one
    // command ID.
    std::vector<QAction*> commandActions;
    std::unique_ptr<CView> view;
    std::unique_ptr<CMenu> menu;
    // The idle hook from LoadFrame; it captures the frame, so the destructor disconnects it.
    QMetaObject::Connection idle;
    // Set during UpdateCommandUI so that an update handler that leads back into it returns at once
    // instead of recursing.
    bool bUpdating = false;
};

CFrameWnd::CFrameWnd() : m_frame(std::make_unique<FrameImpl>()) {}

CFrameWnd::~CFrameWnd()
{
    // Disconnected first so the idle hook can no longer call into a frame that is being destroyed.
    QObject::disconnect(m_frame->idle);
    m_frame->view.reset();
}

const MessageMap* CFrameWnd::GetMessageMap() const
{
    // Exit closes the window; the tool-bar and status-bar IDs share one toggle handler and one
    // update handler, and any message not listed falls through to CWnd's map.
    static constexpr MessageEntry entries[] = {
        msgmap::OnCreate<&CFrameWnd::OnCreate>(),
        msgmap::Command<&CFrameWnd::OnAppExit>(ID_APP_EXIT),
        msgmap::CommandRange<&CFrameWnd::OnBarCheck>(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR),
        msgmap::UpdateCommandUI<&CFrameWnd::OnUpdateControlBarMenu>(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, CWnd*, CCreateContext* pContext)
{
    auto* window = new QMainWindow;
    m_frame->window = window;
    // The system's default placement gives a roomy window; here the same, within the screen.
    QSize size(kDefaultWidthPx, kDefaultHeightPx);
    // Bounded to the screen's free area, so on a 1024 by 768 screen the window opens at 1024 by
    // 720.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    window->resize(size);
    if (const QImage icon = LoadResourceImage(nIDResource, "ICON"); !icon.isNull())
        window->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    auto* central = new QWidget(window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Bars stack here at their fixed height; OnCreate later puts the view below with stretch 1 so
    // it takes the rest.
    m_frame->top = new QWidget(central);
    m_frame->top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* topLayout = new QVBoxLayout(m_frame->top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    layout->addWidget(m_frame->top);
    window->setCentralWidget(central);

    if (const std::vector<MenuItem>* items = FindMenuResource(nIDResource)) {
        BuildMenu(window->menuBar(), *items, this, m_frame->commandActions);
        m_frame->menu = std::make_unique<CMenu>(window->menuBar());
    }
    if (const std::vector<Accelerator>* table = FindAcceleratorResource(nIDResource)) {
        for (const Accelerator& a : *table) {
            // Accelerators are actions with no text added to the window itself, and they also go
            // into commandActions, so a disabled command's shortcut stops working too.
            QAction* action = NewCommandAction(window, QString(), a.cmd, this);
            action->setShortcut(KeyOf(a));
            action->setShortcutContext(Qt::WindowShortcut);
            window->addAction(action);
            m_frame->commandActions.push_back(action);
        }
    }
    // OnCreate reads the context while AttachWidget runs, and it is cleared afterwards so it is
    // never read once the caller's object is gone.
    m_pCreateContext = pContext;
    const BOOL ok = AttachWidget(window, nullptr, 0, m_strTitle);
    m_pCreateContext = nullptr;
    if (!ok) return FALSE;
    // Idle time: just before the loop waits for the next event.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        m_frame->idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, window, [this] {
            UpdateCommandUI();
            OnUpdateFrameTitle();
        });
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // Without a context or a view maker the frame has no view, and the active view and document
    // stay null.
    if (m_pCreateContext && m_pCreateContext->newView) {
        std::unique_ptr<CView> view = m_pCreateContext->newView();
        view->m_pDocument = m_pCreateContext->pCurrentDoc;
        // The view is linked to its document before it is created, so it already has its document
        // during its own creation.
        if (view->m_pDocument) view->m_pDocument->AddView(view.get());
        QWidget* central = m_frame->window->centralWidget();
        if (!view->Create(nullptr, nullptr, 0, CRect(0, 0, 640, 400), this, AFX_IDW_PANE_FIRST)) return -1;
        // The central widget's layout is the QVBoxLayout built in LoadFrame; stretch 1 lets the
        // view take every pixel the top bars leave.
        static_cast<QVBoxLayout*>(central->layout())->addWidget(view->GetWidget(), 1);
        m_frame->view = std::move(view);
        SetActiveView(m_frame->view.get());
    }
    return 0;
}

void CFrameWnd::SetActiveView(CView* pView)
{
    m_pActiveView = pView;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

CMenu* CFrameWnd::GetMenu() const
{
    return m_frame->menu.get();
}

void CFrameWnd::AddBarWidget(QWidget* widget, bool bBottom)
{
    if (bBottom) {
        // Only a QStatusBar can go at the bottom; any other widget given with bBottom is left
        // where it is.
        if (auto* bar = qobject_cast<QStatusBar*>(widget)) m_frame->window->setStatusBar(bar);
        return;
    }
    // Top bars stack in the order they are added.
    widget->setParent(m_frame->top);
    m_frame->top->layout()->addWidget(widget);
}

void CFrameWnd::RegisterCommandAction(QAction* action)
{
    m_frame->commandActions.push_back(action);
}

void CFrameWnd::OnUpdateFrameTitle()
{
    // With document title "a" and application title "B" the caption becomes "a - B"; an empty
    // document title leaves just "B".
    CString title = m_strTitle;
    if (const CDocument* doc = GetActiveDocument(); doc && !doc->GetTitle().IsEmpty())
        title = doc->GetTitle() + " - " + m_strTitle;
    // Set only when the caption changes, since this runs at every idle pass.
    if (title != GetWindowText()) SetWindowText(title);
}

void CFrameWnd::UpdateCommandUI()
{
    if (m_frame->bUpdating) return;
    m_frame->bUpdating = true;
    // One CCmdUI per command ID, so a command shared by a menu item, an accelerator and a tool-bar
    // button runs its update handlers once per pass.
    std::map<UINT, CCmdUI> states;
    for (QAction* a : m_frame->commandActions) {
        const UINT id = CommandId(a);
        // Actions that carry no command ID are skipped.
        if (!id) continue;
        auto [it, fresh] = states.try_emplace(id, id);
        if (fresh) it->second.DoUpdate(this);
        a->setEnabled(it->second.m_bEnabled != FALSE);
        // Only a non-negative check value makes the action checkable; otherwise its checkability
        // is left as it was.
        if (it->second.m_nCheck >= 0) {
            a->setCheckable(true);
            a->setChecked(it->second.m_nCheck != 0);
        }
    }
    // Only a status bar with the standard status-bar ID shows the lock keys.
    if (auto* bar = dynamic_cast<CStatusBar*>(FindChildControl(AFX_IDW_STATUS_BAR))) bar->ShowLockKeys(QueryLockKeys());
    m_frame->bUpdating = false;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // The first handler to return TRUE ends the search, so the view's handler wins over the
    // frame's and the application's for the same ID.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
    CWinAppBase* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pCmdUI);
}

void CFrameWnd::OnClose()
{
    // When the user cancels the save question, the window stays open and nothing else happens.
    if (CDocument* doc = GetActiveDocument(); doc && !doc->SaveModified()) return;
    // The program has one frame: closing it ends the program, even before the loop runs.
    AfxPostQuitMessage(0);
    if (QWidget* w = GetWidget()) w->hide();
    DestroyWindow();
}

// The bar a View menu command shows and hides: the first one with the standard identifier.
CWnd* CFrameWnd::ControlBarOf(UINT nID)
{
    // Any ID other than ID_VIEW_TOOLBAR picks the status bar.
    return dynamic_cast<CWnd*>(FindChildControl(nID == ID_VIEW_TOOLBAR ? AFX_IDW_TOOLBAR : AFX_IDW_STATUS_BAR));
}

void CFrameWnd::OnBarCheck(UINT nID)
{
    // Toggles from the widget's current visibility, so a bar hidden any other way is shown again
    // by the next click.
    if (CWnd* bar = ControlBarOf(nID)) bar->ShowWindow(bar->GetWidget()->isHidden() ? SW_SHOW : SW_HIDE);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CWnd* bar = ControlBarOf(pCmdUI->m_nID);
    // Without that bar the item is disabled and unticked; the next UpdateCommandUI pass copies the
    // tick onto the action.
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && !bar->GetWidget()->isHidden());
}

void CFrameWnd::OnAppExit()
{
    // Goes through WM_CLOSE so that Exit asks about saving exactly as closing the window does.
    SendMessage(WM_CLOSE);
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE is fully handled here and returns 0; every other message gets CWnd's default
    // handling.
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
