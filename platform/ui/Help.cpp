/*
 * Gives the program desktop help: it opens files and links through a handler that can be swapped,
 * shows HTML pages in one help window that is reused, finds files installed beside the program,
 * and lets the user pick a command with a single click. The help window lives in a static guarded
 * pointer, so each call either reuses it or builds it again after its owner has gone. For picking,
 * a CommandPicker filters every event in the application until a left click or Escape. It then
 * removes itself and runs the callback later, from the event loop.
 */
#include "platform/ui/Help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/ui/CommandAction.h"

namespace {

// The handler is a function-local static, built on first use. SetOpenUrlHandler swaps it and
// OpenLocalFile calls through it, so a replaced handler also sees the help window's
// open-in-browser button.
OpenUrlHandler& UrlHandler()
{
    static OpenUrlHandler handler = [](const CString& url) {
        return QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.c_str())));
    };
    return handler;
}

// Over a menu, the answer is the action under the point. Anywhere else, the parents are walked up
// to a tool button, so a click on a button's child still counts. When neither is found, the result
// is 0.
UINT CommandUnder(const QPoint& global)
{
    QWidget* w = QApplication::widgetAt(global);
    // actionAt takes menu-local coordinates, hence the mapping from the global point.
    if (auto* menu = qobject_cast<QMenu*>(w)) return CommandId(menu->actionAt(menu->mapFromGlobal(global)));
    for (; w; w = w->parentWidget())
        if (auto* button = qobject_cast<QToolButton*>(w)) return CommandId(button->defaultAction());
    return 0;
}

// Lives from the question until the answering click or Escape, then goes.
class CommandPicker : public QObject {
public:
    explicit CommandPicker(std::function<void(UINT)> onPicked) : m_onPicked(std::move(onPicked))
    {
        // A filter on qApp sees each object's events before they are delivered. The override
        // cursor pushed here is popped exactly once, in End.
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* me = static_cast<QMouseEvent*>(e);
            // The menu bar opens its menus, so that their items can be asked about.
            if (qobject_cast<QMenuBar*>(QApplication::widgetAt(me->globalPosition().toPoint()))) return false;
            // Only the left button answers. Other presses are swallowed while the question stays
            // open.
            if (me->button() == Qt::LeftButton) Answer(CommandUnder(me->globalPosition().toPoint()));
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Releases are swallowed too, except over the menu bar, so that the answering click
            // does not act on release (a button's clicked, for instance).
            return !qobject_cast<QMenuBar*>(QApplication::widgetAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
        case QEvent::ShortcutOverride:
            // Escape is also the Stop key: while asking, it belongs to the question.
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) e->accept();
            // Accepting ShortcutOverride turns Escape into a KeyPress instead of firing the
            // shortcut, and the KeyPress case below then ends the question.
            return false;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                End();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    // The release of the answering click still comes: the answer runs once it has gone.
    void Answer(UINT nID)
    {
        if (!End()) return;
        // The callback is captured by value because deleteLater may destroy the picker before the
        // queued call runs.
        QMetaObject::invokeMethod(qApp, [onPicked = m_onPicked, nID] { onPicked(nID); }, Qt::QueuedConnection);
    }
    // False when it had already ended.
    bool End()
    {
        // Guards the cursor pop and the deletion, which must happen once even if Escape comes
        // after the answering click.
        if (m_bEnded) return false;
        m_bEnded = true;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        // deleteLater, not delete: End runs from inside this object's own eventFilter.
        deleteLater();
        return true;
    }

    std::function<void(UINT)> m_onPicked;
    bool m_bEnded = false;
};

}  // namespace

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler)
{
    return std::exchange(UrlHandler(), std::move(handler));
}

BOOL OpenLocalFile(const CString& path)
{
    const QFileInfo file(QString::fromUtf8(path.c_str()));
    // A missing path or a folder gives FALSE without reaching the handler.
    if (!file.isFile()) return FALSE;
    const QString url = QUrl::fromLocalFile(file.absoluteFilePath()).toString();
    return UrlHandler()(CString(url.toUtf8().toStdString())) ? TRUE : FALSE;
}

BOOL ShowHelpWindow(const CString& path, const HelpWindowTexts& texts)
{
    constexpr QSize kHelpWindowSize(760, 640);
    const QFileInfo file(QString::fromUtf8(path.c_str()));
    if (!file.isFile()) return FALSE;
    // The QPointer becomes null once the window is destroyed along with its owner, and the next
    // call then builds a new one.
    static QPointer<QWidget> window;
    if (!window) {
        // A window of the main window's: it goes when the program's window goes.
        QWidget* owner = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w)) owner = w;
        window = new QWidget(owner, Qt::Window);
        window->setObjectName("helpWindow");  // closed, it only hides: shown again as it was left
        auto* page = new QTextBrowser(window);
        page->setObjectName("helpPage");
        page->setOpenExternalLinks(true);
        auto* browser = new QPushButton(window);
        browser->setObjectName("helpOpenInBrowser");
        // Opens whatever page the browser shows now, which may differ from the one requested after
        // a link was followed. The page as context drops the connection when the page goes.
        QObject::connect(browser, &QPushButton::clicked, page, [page] {
            OpenLocalFile(CString(page->source().toLocalFile().toUtf8().toStdString()));
        });
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(browser);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(page);
        layout->addLayout(buttons);
        window->resize(kHelpWindowSize);
    }
    window->setWindowTitle(QString::fromUtf8(texts.pszCaption));
    // Found by the object names set above. The texts are set on every call, not only when
    // building.
    window->findChild<QPushButton*>("helpOpenInBrowser")->setText(QString::fromUtf8(texts.pszOpenInBrowser));
    window->findChild<QTextBrowser*>("helpPage")->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    window->show();
    window->raise();
    window->activateWindow();
    return TRUE;
}

CString FindInstalledFile(std::initializer_list<const char*> paths)
{
    for (const char* p : paths) {
        const QString path = QString::fromUtf8(p);
        // A relative entry is joined to the program's folder, e.g. "doc/guide.html" becomes
        // <applicationDirPath>/doc/guide.html. The returned path is canonical, so symbolic links
        // are resolved.
        const QFileInfo file(QFileInfo(path).isAbsolute() ? path : QApplication::applicationDirPath() + "/" + path);
        if (file.isFile()) return CString(file.canonicalFilePath().toUtf8().toStdString());
    }
    return {};
}

void PickCommandByClick(std::function<void(UINT nID)> onPicked)
{
    // The picker owns itself: End deletes it, so no pointer is kept.
    new CommandPicker(std::move(onPicked));
}
