#pragma once
// The window layer's message boxes and file dialogs, and the seams through which tests answer
// them and read back what was shown.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/FileDialog.h"
#include "platform/core/MessageBox.h"

class CView;
class QImage;

// Installs Qt message boxes and file dialogs behind the scripted answers.
void InstallUiHandlers();

namespace uitest {

// Answers for the next message boxes, in order (IDOK, IDYES, IDNO, IDCANCEL).
void QueueMessageBoxAnswer(int nAnswer);
// Answers for the next file dialogs, in order; nothing means Cancel.
void QueueFileDialogAnswer(std::optional<CString> path);
// Scripted answers not yet used.
std::size_t PendingAnswers();
// Forgets the answers and the record of what was shown.
void Reset();

const std::vector<MessageBoxRequest>& ShownMessageBoxes();
const std::vector<FileDialogRequest>& ShownFileDialogs();

// With a handler set, an unscripted box or dialog calls it (a test fails there) and is
// answered by Cancel or the box's default button instead of waiting for a user.
void SetUnscriptedHandler(std::function<void(const CString& what)> handler);

// The view's client area as on screen, after painting what is pending.
QImage GrabView(CView* pView);

}  // namespace uitest
