#pragma once
// Window-layer internal: the open-file dialog that holds a panel of the program's own.
#include <QString>
#include <optional>

#include "platform/core/FileDialog.h"

class QWidget;

// Qt's own file dialog rather than the desktop's, so that the panel built from the request's
// child template can sit inside it, below the dialog's controls. The panel shows through the
// modal-dialog hook like any dialog. The chosen path, or nothing when the dialog was cancelled.
std::optional<CString> ShowPanelFileDialog(const FileDialogRequest& r, QWidget* owner, const QString& filter);
