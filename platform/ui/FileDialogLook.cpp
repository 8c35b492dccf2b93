#include "platform/ui/FileDialogLook.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

constexpr int kSizeColumn = 1;  // the file list's "Size"
constexpr int kDateColumn = 3;  // and "Date Modified"

class LocaleDates : public QIdentityProxyModel {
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
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

void PrepareFileDialog(QFileDialog* dialog, const FileDialogRequest& r)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new LocaleDates(dialog));
    if (!r.strInitialDir.IsEmpty()) dialog->setDirectory(QString::fromUtf8(r.strInitialDir.c_str()));
}
