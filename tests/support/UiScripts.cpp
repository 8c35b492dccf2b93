/*
 * Lets tests answer the window layer's message boxes, file dialogs and modal dialogs without a
 * user. InstallUiScripts puts the Answer functions and DriveModalDialog in front of the layer's
 * handlers and keeps the previous handlers as fallbacks. All of this state lives in one Script. A
 * test queues answers or DialogScripts, runs code that shows UI, and then reads the Shown lists
 * and PendingAnswers. Each request takes the front queued answer; with none left it goes to the
 * unscripted handler if one is set, otherwise to the real UI. Modal dialog scripts run one step
 * per event-loop turn through zero-delay timers.
 */
#include "tests/support/UiScripts.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cxxabi.h>
#include <deque>
#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/ui/UiSeams.h"
#include "platform/ui/View.h"

namespace {

// Answers are taken from the front of each deque. The shown lists and nBeeps keep growing until
// Reset clears them.
struct Script {
    std::deque<int> boxAnswers;
    std::deque<std::optional<CString>> fileAnswers;
    std::deque<uitest::DialogScript> dialogScripts;
    std::vector<MessageBoxRequest> shownBoxes;
    std::vector<FileDialogRequest> shownDialogs;
    std::vector<uitest::ShownDialog> shownModals;
    int nBeeps = 0;
    std::function<void(const CString&)> onUnscripted;
    // The layer's own answers, for what no script answers.
    MessageBoxHandler showBox;
    FileDialogHandler showFileDialog;
    BeepHandler beep;
};

// A function-local static, so every caller shares one instance that is created on first use.
Script& TheScript()
{
    static Script script;
    return script;
}

// Each box is recorded, even when a queued answer settles it. The fallback showBox is only set by
// InstallUiScripts, which must run before any box is shown.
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
    return s.showBox(r);
}

// A hooked dialog skips the file answers and is not counted against them; every request is still
// recorded. An unscripted dialog returns nullopt, which reads as Cancel.
std::optional<CString> AnswerFileDialog(const FileDialogRequest& r)
{
    Script& s = TheScript();
    s.shownDialogs.push_back(r);
    // A panel is answered where a user answers it, through the dialog scripts.
    if (r.pfnHook) return s.showFileDialog(r);
    if (!s.fileAnswers.empty()) {
        std::optional<CString> answer = s.fileAnswers.front();
        s.fileAnswers.pop_front();
        return answer;
    }
    if (s.onUnscripted) {
        s.onUnscripted(r.bOpenFileDialog ? "open file dialog" : "save file dialog");
        return std::nullopt;
    }
    return s.showFileDialog(r);
}

CString ClassName(const CDialog& dlg)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with free. When demangling fails
    // (a nonzero status), the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(dlg).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? CString(name.get()) : CString(typeid(dlg).name());
}

void Report(const CString& what)
{
    // With no handler set, reports are dropped.
    if (TheScript().onUnscripted) TheScript().onUnscripted(what);
}

// A press and release of the left button at point p of the window, delivered to whatever widget
// lies on top there; the press gives the focus as a click does.
void ClickAt(QWidget* window, QPoint p)
{
    QWidget* target = window->childAt(p);
    if (!target) target = window;
    // This gives focus to the first enabled widget that takes click focus, walking from the target
    // up through its parents. The walk stops at the window so focus never leaves the dialog.
    for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    // Mouse events carry positions relative to the widget they are sent to, so the point is mapped
    // from window to target coordinates.
    const QPointF local = target->mapFrom(window, p);
    const QPointF global = window->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The release reports no buttons held, since the left button has just gone up.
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
    // For example, a 20×40 up-down control with fy = 0.25 is clicked at (10, 10), which is in its
    // upper half.
    const QPoint at(static_cast<int>(w->width() * fx), static_cast<int>(w->height() * fy));
    ClickAt(dlg.GetWidget(), w->mapTo(dlg.GetWidget(), at));
}

void SendKey(CDialog& dlg, int nKey, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    // Keys go to whatever widget an earlier Click step focused, or to the dialog itself when
    // nothing has focus.
    QWidget* target = dlg.GetWidget()->focusWidget();
    if (!target) target = dlg.GetWidget();
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, modifiers, text);
    QApplication::sendEvent(target, &release);
}

uitest::ShownDialog Record(CDialog& dlg)
{
    // The beep count is taken when the dialog shows, so a test can tell which beeps came before
    // it.
    uitest::ShownDialog shown{ClassName(dlg), dlg.GetWindowText(), {}, {}, TheScript().nBeeps};
    for (CWnd* control : dlg.GetDlgItems()) shown.texts[control->GetDlgCtrlID()] = control->GetWindowText();
    dlg.GetWindowRect(&shown.rcWindow);
    return shown;
}

// Runs step i once the events before it are handled, then the next; checks that the last step
// leaves the dialog ended and no earlier one does.
void RunStep(CDialog* dlg, std::shared_ptr<const std::vector<uitest::DialogScript::Step>> steps, std::size_t i)
{
    // The widget lives as long as the dialog's window: when it is gone the step has nothing to do.
    QPointer<QWidget> window = dlg->GetWidget();
    // With window as the context, the timer is dropped if the widget is destroyed first. The
    // lambda's copy of steps keeps the script alive while steps are still pending.
    QTimer::singleShot(0, window, [dlg, window, steps, i] {
        // If the dialog has already ended, for example because another step or a timer closed it,
        // the step is not run.
        if (!window || !dlg->ContinueModal()) return;
        (*steps)[i](*dlg);
        const bool open = dlg->ContinueModal();
        if (i + 1 < steps->size() && open) {
            RunStep(dlg, steps, i + 1);
        } else if (i + 1 < steps->size()) {
            // The remaining steps are dropped, so a script that ends its dialog early fails
            // instead of acting on a closed one.
            Report(ClassName(*dlg) + " ended before the last step of its script");
        } else if (open) {
            Report(ClassName(*dlg) + " is still open after its script");
            // The dialog is cancelled so a failing test does not hang in its modal loop.
            dlg->EndDialog(IDCANCEL);
        }
    });
}

void DriveModalDialog(CDialog& dlg)
{
    Script& s = TheScript();
    s.shownModals.push_back(Record(dlg));
    if (!s.dialogScripts.empty()) {
        // The steps are moved out of the queued script into shared ownership for the chain of
        // timer lambdas.
        auto steps = std::make_shared<const std::vector<uitest::DialogScript::Step>>(std::move(s.dialogScripts.front().steps));
        s.dialogScripts.pop_front();
        if (steps->empty()) {
            Report(ClassName(dlg) + " has an empty script");
            dlg.EndDialog(IDCANCEL);
            return;
        }
        RunStep(&dlg, steps, 0);
    } else if (s.onUnscripted) {
        s.onUnscripted("dialog: " + ClassName(dlg));
        dlg.EndDialog(IDCANCEL);
    }
}

}  // namespace

namespace uitest {

void InstallUiScripts()
{
    // The Qt handlers go in first, so the Set calls below return them as the fallbacks.
    InstallUiHandlers();
    Script& s = TheScript();
    s.showBox = SetMessageBoxHandler(AnswerMessageBox);
    s.showFileDialog = SetFileDialogHandler(AnswerFileDialog);
    // The beep is counted and then passed on to the previous handler.
    s.beep = SetBeepHandler([](UINT uType) {
        ++TheScript().nBeeps;
        TheScript().beep(uType);
    });
    SetModalDialogHook(DriveModalDialog);
}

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

// End, then Shift+Home, selects the whole text and Delete removes it. Each key is a separate step,
// run after the events of the one before.
DialogScript& DialogScript::Type(int nID, const char* pszText)
{
    Click(nID);
    Key(Qt::Key_End);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    const QString text = QString::fromUtf8(pszText);
    steps.push_back([text](CDialog& dlg) {
        for (const QChar c : text) {
            // ASCII characters use their upper-case code as the Qt key, so 'a' is sent as Key_A
            // with the text "a". Any other character goes as Key_unknown carrying only its text.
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
    // A finished test is expected to have used everything it queued, which makes this 0.
    return s.boxAnswers.size() + s.fileAnswers.size() + s.dialogScripts.size();
}

// Keeps the unscripted handler and the fallback handlers, so the scripts stay installed across
// tests.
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
    // copy() gives a deep copy, so later painting of the view does not change the returned image.
    return pView->GetBackingImage().copy();
}

}  // namespace uitest
