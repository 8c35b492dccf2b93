/*
 * Answers the core's message-box, file-dialog and beep requests with Qt. Each request becomes a
 * modal Qt dialog whose result is mapped back into the core's codes. InstallUiHandlers registers
 * these answers and chooses, per file request, the panel dialog when a hook is given and the plain
 * Qt file dialog otherwise.
 */
#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/core/FileDialog.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/FileDialogLook.h"
#include "platform/ui/PanelFileDialog.h"
#include "platform/ui/WndImpl.h"

namespace {

// A window-layer CWnd lends its widget. Any other owner, or none, falls back to whichever Qt
// window is active, which may be null and leaves the dialog without a parent.
QWidget* OwnerWidget(CWndBase* pOwner)
{
    auto* wnd = dynamic_cast<CWnd*>(pOwner);
    return wnd ? wnd->GetWidget() : QApplication::activeWindow();
}

int ShowQtMessageBox(const MessageBoxRequest& r)
{
    QMessageBox box(OwnerWidget(r.pOwner));
    box.setWindowTitle(QString::fromUtf8(r.strCaption.c_str()));
    box.setText(QString::fromUtf8(r.strText.c_str()));
    // Only the icon bits and the button bits are read. An icon value outside the four leaves the
    // box without an icon, and a button set outside the three falls back to OK alone.
    switch (r.nType & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (r.nType & MB_TYPEMASK) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Ok: return IDOK;
    // A box closed without a button press counts as OK for a plain OK box and as Cancel otherwise.
    default: return (r.nType & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;  // closed by Escape
    }
}

// "Text|*.a;*.b|...|" as Qt's "Text (*.a *.b);;...".
QString QtFilter(const CString& filter)
{
    // Parts are split on "|" with empty ones dropped, then read in pairs of name and patterns; an
    // odd last part is ignored. For example, "Songs (*.mid)|*.mid;*.smf|" gives "Songs (*.mid
    // *.smf)": the name is cut before its own "(" so the patterns do not appear twice.
    const QStringList parts = QString::fromUtf8(filter.c_str()).split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        out << parts[i].section('(', 0, 0).trimmed() + " (" + patterns + ")";
    }
    return out.join(";;");
}

std::optional<CString> ShowQtFileDialog(const FileDialogRequest& r)
{
    QFileDialog dialog(OwnerWidget(r.pParent), QString::fromUtf8(r.strTitle.c_str()));
    PrepareFileDialog(&dialog, r);
    dialog.setAcceptMode(r.bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(r.bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Without OFN_OVERWRITEPROMPT, Qt's own overwrite question is switched off, so only that flag
    // brings it back.
    if (!(r.dwFlags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (const QString filter = QtFilter(r.strFilter); !filter.isEmpty()) dialog.setNameFilter(filter);
    if (!r.strFileName.IsEmpty()) dialog.selectFile(QString::fromUtf8(r.strFileName.c_str()));
    // Cancel and an empty selection both give no value. Otherwise only the first selected file is
    // returned, as UTF-8.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return CString(dialog.selectedFiles().first().toUtf8().toStdString());
}

}  // namespace

void InstallUiHandlers()
{
    SetMessageBoxHandler(ShowQtMessageBox);
    SetFileDialogHandler([](const FileDialogRequest& r) {
        return r.pfnHook ? ShowPanelFileDialog(r, OwnerWidget(r.pParent), QtFilter(r.strFilter)) : ShowQtFileDialog(r);
    });
    SetBeepHandler([](UINT) { QApplication::beep(); });
}
