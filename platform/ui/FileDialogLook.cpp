#include "platform/ui/FileDialogLook.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

constexpr int kNameColumn = 0;  // the file list's "Name"
constexpr int kSizeColumn = 1;  // "Size"
constexpr int kTypeColumn = 2;  // "Type"
constexpr int kDateColumn = 3;  // and "Date Modified"

class LocaleTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == kDateColumn) return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        // Qt's translations leave the bytes of a small file in English.
        if (index.column() == kSizeColumn && !files->isDir(file) && files->size(file) < 1024)
            return QLocale().toString(files->size(file)) + QString::fromUtf8(" バイト");
        // And the kinds of entry, "Folder" and "mvn File".
        if (index.column() == kTypeColumn) {
            if (files->isDir(file)) return QString::fromUtf8("フォルダー");
            const QString suffix = files->fileInfo(file).suffix();
            return suffix.isEmpty() ? QString::fromUtf8("ファイル") : suffix + QString::fromUtf8(" ファイル");
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

void PrepareFileDialog(QFileDialog* dialog, const FileDialogRequest& r)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new LocaleTexts(dialog));
    // The Japanese sizes and kinds are wider than the columns Qt gives them: those fit their
    // texts, and the names take the rest.
    if (auto* files = dialog->findChild<QTreeView*>("treeView")) {
        files->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
        for (int column : {kSizeColumn, kTypeColumn, kDateColumn})
            files->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (!r.strInitialDir.IsEmpty()) dialog->setDirectory(QString::fromUtf8(r.strInitialDir.c_str()));
}
