#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <cxxabi.h>
#include <deque>
#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialogLook.h"
#include "platform/ui/PanelFileDialog.h"
#include "platform/ui/View.h"
#include "platform/ui/WndImpl.h"

namespace {

struct Script {
    std::deque<int> boxAnswers;
    std::deque<std::optional<CString>> fileAnswers;
    std::deque<uitest::DialogScript> dialogScripts;
    std::vector<MessageBoxRequest> shownBoxes;
    std::vector<FileDialogRequest> shownDialogs;
    std::vector<uitest::ShownDialog> shownModals;
    int nBeeps = 0;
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
    QFileDialog dialog(OwnerWidget(r.pParent), QString::fromUtf8(r.strTitle.c_str()));
    PrepareFileDialog(&dialog, r);
    dialog.setAcceptMode(r.bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(r.bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!(r.dwFlags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (const QString filter = QtFilter(r.strFilter); !filter.isEmpty()) dialog.setNameFilter(filter);
    if (!r.strFileName.IsEmpty()) dialog.selectFile(QString::fromUtf8(r.strFileName.c_str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return CString(dialog.selectedFiles().first().toUtf8().toStdString());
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
    // A panel is answered where a user answers it, through the dialog scripts.
    if (r.pfnHook) return ShowPanelFileDialog(r, OwnerWidget(r.pParent), QtFilter(r.strFilter));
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

CString ClassName(const CDialog& dlg)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(dlg).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? CString(name.get()) : CString(typeid(dlg).name());
}

void Report(const CString& what)
{
    if (TheScript().onUnscripted) TheScript().onUnscripted(what);
}

// A press and release of the left button at point p of the window, delivered to whatever widget
// lies on top there; the press gives the focus as a click does.
void ClickAt(QWidget* window, QPoint p)
{
    QWidget* target = window->childAt(p);
    if (!target) target = window;
    for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    const QPointF local = target->mapFrom(window, p);
    const QPointF global = window->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Clicks control nID at a point given as fractions of its width and height.
void ClickControl(CDialog& dlg, int nID, double fx, double fy)
{
    CWnd* control = dlg.GetDlgItem(nID);
    if (!control || !control->GetWidget()) {
        Report(CString("no control ") + CString(std::to_string(nID)) + " in " + ClassName(dlg));
        return;
    }
    QWidget* w = control->GetWidget();
    const QPoint at(static_cast<int>(w->width() * fx), static_cast<int>(w->height() * fy));
    ClickAt(dlg.GetWidget(), w->mapTo(dlg.GetWidget(), at));
}

void SendKey(CDialog& dlg, int nKey, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    QWidget* target = dlg.GetWidget()->focusWidget();
    if (!target) target = dlg.GetWidget();
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, modifiers, text);
    QApplication::sendEvent(target, &release);
}

uitest::ShownDialog Record(CDialog& dlg)
{
    uitest::ShownDialog shown{ClassName(dlg), dlg.GetWindowText(), {}, {}, TheScript().nBeeps};
    for (CWnd* control : dlg.GetDlgItems()) shown.texts[control->GetDlgCtrlID()] = control->GetWindowText();
    dlg.GetWindowRect(&shown.rcWindow);
    return shown;
}

// Runs step i once the events before it are handled, then the next; checks that the last step
// leaves the dialog ended and no earlier one does.
void RunStep(QPointer<QWidget> window, std::shared_ptr<const std::vector<uitest::DialogScript::Step>> steps,
             std::size_t i)
{
    QTimer::singleShot(0, window, [window, steps, i] {
        auto* dlg = dynamic_cast<CDialog*>(WndFromWidget(window));
        if (!dlg || !dlg->ContinueModal()) return;
        (*steps)[i](*dlg);
        const bool open = dlg->ContinueModal();
        if (i + 1 < steps->size() && open) {
            RunStep(window, steps, i + 1);
        } else if (i + 1 < steps->size()) {
            Report(ClassName(*dlg) + " ended before the last step of its script");
        } else if (open) {
            Report(ClassName(*dlg) + " is still open after its script");
            dlg->EndDialog(IDCANCEL);
        }
    });
}

void DriveModalDialog(CDialog& dlg)
{
    Script& s = TheScript();
    s.shownModals.push_back(Record(dlg));
    if (!s.dialogScripts.empty()) {
        auto steps = std::make_shared<const std::vector<uitest::DialogScript::Step>>(std::move(s.dialogScripts.front().steps));
        s.dialogScripts.pop_front();
        if (steps->empty()) {
            Report(ClassName(dlg) + " has an empty script");
            dlg.EndDialog(IDCANCEL);
            return;
        }
        RunStep(dlg.GetWidget(), steps, 0);
    } else if (s.onUnscripted) {
        s.onUnscripted("dialog: " + ClassName(dlg));
        dlg.EndDialog(IDCANCEL);
    }
}

}  // namespace

void InstallUiHandlers()
{
    SetMessageBoxHandler(AnswerMessageBox);
    SetFileDialogHandler(AnswerFileDialog);
    SetBeepHandler([](UINT) {
        ++TheScript().nBeeps;
        QApplication::beep();
    });
    SetModalDialogHook(DriveModalDialog);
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

DialogScript& DialogScript::Click(int nID)
{
    steps.push_back([nID](CDialog& dlg) { ClickControl(dlg, nID, 0.5, 0.5); });
    return *this;
}

DialogScript& DialogScript::ClickUpDown(int nID, bool bUp)
{
    steps.push_back([nID, bUp](CDialog& dlg) { ClickControl(dlg, nID, 0.5, bUp ? 0.25 : 0.75); });
    return *this;
}

DialogScript& DialogScript::Type(int nID, const char* pszText)
{
    Click(nID);
    Key(Qt::Key_End);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    const QString text = QString::fromUtf8(pszText);
    steps.push_back([text](CDialog& dlg) {
        for (const QChar c : text) {
            const int key = c.unicode() < 128 ? static_cast<int>(c.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
            SendKey(dlg, key, Qt::NoModifier, c);
        }
    });
    return *this;
}

DialogScript& DialogScript::Key(int nKey, int nModifiers)
{
    steps.push_back([nKey, nModifiers](CDialog& dlg) { SendKey(dlg, nKey, Qt::KeyboardModifiers(nModifiers)); });
    return *this;
}

DialogScript& DialogScript::Inspect(Step look)
{
    steps.push_back(std::move(look));
    return *this;
}

void QueueDialogScript(DialogScript script)
{
    TheScript().dialogScripts.push_back(std::move(script));
}

std::size_t PendingAnswers()
{
    const Script& s = TheScript();
    return s.boxAnswers.size() + s.fileAnswers.size() + s.dialogScripts.size();
}

void Reset()
{
    Script& s = TheScript();
    s.boxAnswers.clear();
    s.fileAnswers.clear();
    s.dialogScripts.clear();
    s.shownBoxes.clear();
    s.shownDialogs.clear();
    s.shownModals.clear();
    s.nBeeps = 0;
}

const std::vector<MessageBoxRequest>& ShownMessageBoxes()
{
    return TheScript().shownBoxes;
}

const std::vector<FileDialogRequest>& ShownFileDialogs()
{
    return TheScript().shownDialogs;
}

const std::vector<ShownDialog>& ShownDialogs()
{
    return TheScript().shownModals;
}

int BeepCount()
{
    return TheScript().nBeeps;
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
