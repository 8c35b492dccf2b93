// Files dropped onto a frame window.
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/core/AppBase.h"
#include "platform/ui/FrameWnd.h"

namespace {

const char* kDropFilterProperty = "mirvantaDropFilter";

std::vector<CString> LocalFiles(const QMimeData* data)
{
    std::vector<CString> files;
    if (!data) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

class DropFilesFilter : public QObject {
public:
    DropFilesFilter(CFrameWnd* pFrame, QObject* parent) : QObject(parent), m_pFrame(pFrame) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<CString> files = LocalFiles(drop->mimeData());
        if (files.empty() || !OpenEnabled()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Opening may ask questions: not while the other program waits for the drop to end.
        if (type == QEvent::Drop)
            QMetaObject::invokeMethod(
                this, [this, files = std::move(files)] { m_pFrame->OnDropFiles(files); }, Qt::QueuedConnection);
        return true;
    }

private:
    // While a song plays nothing may replace it; the Open command knows when.
    bool OpenEnabled() const
    {
        CCmdUI open(ID_FILE_OPEN);
        open.DoUpdate(m_pFrame);
        return open.m_bEnabled;
    }

    CFrameWnd* m_pFrame;
};

}  // namespace

void CFrameWnd::DragAcceptFiles(BOOL bAccept)
{
    QWidget* window = GetWidget();
    if (!window) return;
    // Qt offers no drags to a window that does not accept drops, so the filter can stay.
    window->setAcceptDrops(bAccept);
    if (bAccept && !window->property(kDropFilterProperty).toBool()) {
        window->installEventFilter(new DropFilesFilter(this, window));
        window->setProperty(kDropFilterProperty, true);
    }
}

void CFrameWnd::OnDropFiles(const std::vector<CString>& files)
{
    if (QWidget* window = GetWidget()) window->activateWindow();
    if (CWinAppBase* app = AfxGetApp(); app && !files.empty()) app->OpenDocumentFile(files.front());
}
