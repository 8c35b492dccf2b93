#pragma once
// Scripted answers for the window layer's message boxes, file dialogs and modal dialogs, and the
// record of what was shown: how tests and the picture generators press where a user presses.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/FileDialog.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Gdi.h"

class CDialog;
class CView;
class QImage;

namespace uitest {

// The layer's Qt handlers with the scripts in front of them: a request with no script left goes
// to the unscripted handler when one is set, and to the real box or dialog when none is.
void InstallUiScripts();

// Answers for the next message boxes, in order (IDOK, IDYES, IDNO, IDCANCEL).
void QueueMessageBoxAnswer(int nAnswer);
// Answers for the next file dialogs, in order; nothing means Cancel.
void QueueFileDialogAnswer(std::optional<CString> path);
// What a test does in the next modal dialog once it shows: steps that act where a user acts, each
// run after the events of the one before. A dialog still open after the last step, or ended before
// it, fails the test (through the unscripted handler) and is cancelled.
class DialogScript {
public:
    using Step = std::function<void(CDialog&)>;
    // A left click in the middle of control nID, on whatever lies on top there.
    DialogScript& Click(int nID);
    // A left click on the up arrow (bUp) or the down arrow of up-down control nID.
    DialogScript& ClickUpDown(int nID, bool bUp);
    // A click into edit nID, its text selected with the keyboard and deleted, then the new text typed.
    DialogScript& Type(int nID, const char* pszText);
    // A key (Qt::Key, with Qt::KeyboardModifiers) pressed and released where the focus is.
    DialogScript& Key(int nKey, int nModifiers = 0);
    // A look at the running dialog: checks in the middle of a script.
    DialogScript& Inspect(Step look);

    std::vector<Step> steps;
};
void QueueDialogScript(DialogScript script);

// Scripted answers and dialog scripts not yet used.
std::size_t PendingAnswers();
// Forgets the answers and the record of what was shown.
void Reset();

const std::vector<MessageBoxRequest>& ShownMessageBoxes();
const std::vector<FileDialogRequest>& ShownFileDialogs();

// A modal dialog as it showed, after its initialisation.
struct ShownDialog {
    CString strClass;  // the dialog's C++ class
    CString strCaption;
    std::map<int, CString> texts;  // each control's text by identifier
    CRect rcWindow;                // on the screen, frame included
    int nBeepsBefore;              // warning sounds made before it showed
};
const std::vector<ShownDialog>& ShownDialogs();
int BeepCount();

// With a handler set, an unscripted box or dialog calls it (a test fails there) and is
// answered by Cancel or the box's default button instead of waiting for a user; so does a dialog
// script that does not end its dialog.
void SetUnscriptedHandler(std::function<void(const CString& what)> handler);

// The view's client area as on screen, after painting what is pending.
QImage GrabView(CView* pView);

}  // namespace uitest
