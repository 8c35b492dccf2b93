#include "platform/ui/FileDialogLook.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

constexpr int kDateColumn = 3;  // the file list's "Date Modified"

class LocaleDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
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
