#include "platform/ui/Help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>

#include "platform/ui/CommandAction.h"

namespace {

OpenUrlHandler& UrlHandler()
{
    static OpenUrlHandler handler = [](const CString& url) {
        return QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.c_str())));
    };
    return handler;
}

UINT CommandUnder(const QPoint& global)
{
    QWidget* w = QApplication::widgetAt(global);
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
            if (me->button() == Qt::LeftButton) Answer(CommandUnder(me->globalPosition().toPoint()));
            return true;
        }
        case QEvent::MouseButtonRelease:
            return !qobject_cast<QMenuBar*>(QApplication::widgetAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
        case QEvent::ShortcutOverride:
            // Escape is also the Stop key: while asking, it belongs to the question.
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) e->accept();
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
        QMetaObject::invokeMethod(qApp, [onPicked = m_onPicked, nID] { onPicked(nID); }, Qt::QueuedConnection);
    }
    // False when it had already ended.
    bool End()
    {
        if (m_bEnded) return false;
        m_bEnded = true;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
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
    if (!file.isFile()) return FALSE;
    const QString url = QUrl::fromLocalFile(file.absoluteFilePath()).toString();
    return UrlHandler()(CString(url.toUtf8().toStdString())) ? TRUE : FALSE;
}

CString FindInstalledFile(std::initializer_list<const char*> paths)
{
    for (const char* p : paths) {
        const QString path = QString::fromUtf8(p);
        const QFileInfo file(QFileInfo(path).isAbsolute() ? path : QApplication::applicationDirPath() + "/" + path);
        if (file.isFile()) return CString(file.canonicalFilePath().toUtf8().toStdString());
    }
    return {};
}

void PickCommandByClick(std::function<void(UINT nID)> onPicked)
{
    new CommandPicker(std::move(onPicked));
}
