#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <deque>

#include "platform/ui/View.h"
#include "platform/ui/Wnd.h"

namespace {

struct Script {
    std::deque<int> boxAnswers;
    std::deque<std::optional<CString>> fileAnswers;
    std::vector<MessageBoxRequest> shownBoxes;
    std::vector<FileDialogRequest> shownDialogs;
    std::function<void(const CString&)> onUnscripted;
};

Script& TheScript()
{
    static Script script;
    return script;
}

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
    default: return (r.nType & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;  // closed by Escape
    }
}

// "Text|*.a;*.b|...|" as Qt's "Text (*.a *.b);;...".
QString QtFilter(const CString& filter)
{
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
    QFileDialog::Options options;
    if (!(r.dwFlags & OFN_OVERWRITEPROMPT)) options |= QFileDialog::DontConfirmOverwrite;
    const QString title = QString::fromUtf8(r.strTitle.c_str());
    const QString name = QString::fromUtf8(r.strFileName.c_str());
    const QString filter = QtFilter(r.strFilter);
    QWidget* owner = OwnerWidget(r.pParent);
    const QString path = r.bOpenFileDialog ? QFileDialog::getOpenFileName(owner, title, name, filter, nullptr, options)
                                           : QFileDialog::getSaveFileName(owner, title, name, filter, nullptr, options);
    if (path.isEmpty()) return std::nullopt;
    return CString(path.toUtf8().toStdString());
}

int AnswerMessageBox(const MessageBoxRequest& r)
{
    Script& s = TheScript();
    s.shownBoxes.push_back(r);
    if (!s.boxAnswers.empty()) {
        const int answer = s.boxAnswers.front();
        s.boxAnswers.pop_front();
        return answer;
    }
    if (s.onUnscripted) {
        s.onUnscripted("message box: " + r.strText);
        return DefaultMessageBoxAnswer(r.nType);
    }
    return ShowQtMessageBox(r);
}

std::optional<CString> AnswerFileDialog(const FileDialogRequest& r)
{
    Script& s = TheScript();
    s.shownDialogs.push_back(r);
    if (!s.fileAnswers.empty()) {
        std::optional<CString> answer = s.fileAnswers.front();
        s.fileAnswers.pop_front();
        return answer;
    }
    if (s.onUnscripted) {
        s.onUnscripted(r.bOpenFileDialog ? "open file dialog" : "save file dialog");
        return std::nullopt;
    }
    return ShowQtFileDialog(r);
}

}  // namespace

void InstallUiHandlers()
{
    SetMessageBoxHandler(AnswerMessageBox);
    SetFileDialogHandler(AnswerFileDialog);
}

namespace uitest {

void QueueMessageBoxAnswer(int nAnswer)
{
    TheScript().boxAnswers.push_back(nAnswer);
}

void QueueFileDialogAnswer(std::optional<CString> path)
{
    TheScript().fileAnswers.push_back(std::move(path));
}

std::size_t PendingAnswers()
{
    return TheScript().boxAnswers.size() + TheScript().fileAnswers.size();
}

void Reset()
{
    Script& s = TheScript();
    s.boxAnswers.clear();
    s.fileAnswers.clear();
    s.shownBoxes.clear();
    s.shownDialogs.clear();
}

const std::vector<MessageBoxRequest>& ShownMessageBoxes()
{
    return TheScript().shownBoxes;
}

const std::vector<FileDialogRequest>& ShownFileDialogs()
{
    return TheScript().shownDialogs;
}

void SetUnscriptedHandler(std::function<void(const CString&)> handler)
{
    TheScript().onUnscripted = std::move(handler);
}

QImage GrabView(CView* pView)
{
    return pView->GetBackingImage().copy();
}

}  // namespace uitest
