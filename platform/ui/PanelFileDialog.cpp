#include "platform/ui/PanelFileDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <cstring>
#include <functional>

#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialogLook.h"

// The panel: its controls report to the hook before the dialog's own handling.
class CFileDialogPanel : public CDialog {
public:
    explicit CFileDialogPanel(FileDialogHookProc pfnHook) : m_pfnHook(pfnHook) {}

    LRESULT Notify(UINT code)
    {
        FileDialogNotify notify{code};
        return m_pfnHook(this, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_pfnHook(this, WM_INITDIALOG, 0, 0);
        return TRUE;
    }
    // Enter in the panel: it has no OK of its own.
    void OnOK() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) m_pfnHook(this, message, wParam, lParam);
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    FileDialogHookProc m_pfnHook;
};

namespace {

// The dialog's Open asks first whether it may close.
class OpenAskingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    std::function<bool()> mayClose;

    void accept() override
    {
        const QStringList files = selectedFiles();
        // Into a folder as always; only a file is the panel's to judge.
        if (files.isEmpty() || QFileInfo(files.first()).isDir() || !mayClose || mayClose()) QFileDialog::accept();
    }
};

// The file dialog as the hook sees it: the parent of the panel.
class FileDialogWnd : public CWnd {
public:
    explicit FileDialogWnd(QFileDialog* dialog) : m_pDialog(dialog) { AttachWidget(dialog, nullptr, 0, nullptr); }
    QString m_strSelected;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case CDM_HIDECONTROL:
            if (QWidget* w = Control(static_cast<UINT>(wParam))) w->hide();
            return 0;
        case CDM_GETFILEPATH: return CopyPath(m_strSelected, wParam, lParam);
        case CDM_GETFOLDERPATH: return CopyPath(m_pDialog->directory().absolutePath(), wParam, lParam);
        case WM_COMMAND:
            // The Cancel button, shown or hidden.
            if (LOWORD(wParam) == IDCANCEL) m_pDialog->reject();
            return 0;
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    QWidget* Control(UINT nID) const
    {
        auto* buttons = m_pDialog->findChild<QDialogButtonBox*>("buttonBox");
        switch (nID) {
        case kFileNameLabelId: return m_pDialog->findChild<QWidget*>("fileNameLabel");
        case kFileNameEditId: return m_pDialog->findChild<QWidget*>("fileNameEdit");
        case IDOK: return buttons ? buttons->buttons().value(0) : nullptr;  // Open comes first
        case IDCANCEL: return buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        default: return nullptr;
        }
    }
    static LRESULT CopyPath(const QString& path, WPARAM nBytes, LPARAM lParam)
    {
        if (path.isEmpty()) return -1;
        const QByteArray utf8 = path.toUtf8();
        const std::size_t n = static_cast<std::size_t>(utf8.size()) + 1;
        if (n > nBytes) return -1;
        std::memcpy(reinterpret_cast<char*>(lParam), utf8.constData(), n);
        return static_cast<LRESULT>(n);
    }

    QFileDialog* m_pDialog;
};

}  // namespace

std::optional<CString> ShowPanelFileDialog(const FileDialogRequest& r, QWidget* owner, const QString& filter)
{
    auto* dialog = new OpenAskingFileDialog(owner, QString::fromUtf8(r.strTitle.c_str()));
    PrepareFileDialog(dialog, r);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode((r.dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filter.isEmpty()) dialog->setNameFilter(filter);
    FileDialogWnd host(dialog);  // owns the dialog's widget from here
    CFileDialogPanel panel(r.pfnHook);
    if (!panel.CreateIndirect(r.panelTemplate, &host)) return std::nullopt;
    // Below the dialog's own controls, across its width.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(panel.GetWidget(), grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
    QObject::connect(dialog, &QFileDialog::currentChanged, dialog, [&](const QString& path) {
        host.m_strSelected = path;
        panel.Notify(CDN_SELCHANGE);
    });
    dialog->mayClose = [&] {
        host.m_strSelected = dialog->selectedFiles().value(0);
        return panel.Notify(CDN_FILEOK) == 0;
    };
    // Either ends the other: the panel's Escape closes the dialog, the dialog's close ends the panel.
    auto* panelWidget = qobject_cast<QDialog*>(panel.GetWidget());
    QObject::connect(panelWidget, &QDialog::finished, dialog, [dialog] {
        if (dialog->isVisible()) dialog->reject();
    });
    QObject::connect(dialog, &QDialog::finished, panelWidget, [&panel] {
        if (panel.ContinueModal()) panel.EndDialog(IDCANCEL);
    });
    // Room for the files above the panel.
    dialog->resize(dialog->sizeHint().expandedTo(QSize(640, 600)));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    RunModalDialogHook(panel);
    if (panel.ContinueModal()) dialog->exec();
    if (dialog->result() != QDialog::Accepted) return std::nullopt;
    const QString path = dialog->selectedFiles().value(0);
    if (path.isEmpty()) return std::nullopt;
    return CString(path.toUtf8().toStdString());
}
