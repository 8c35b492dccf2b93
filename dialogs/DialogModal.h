#pragma once
// What the program's dialogs share: running from their control table, and showing at a point.
#include "dialogs/templates/TemplateWriter.h"
#include "platform/ui/Dialog.h"

// The template written from the table, then the dialog run on it: IDOK or IDCANCEL; IDCANCEL
// without showing anything when the template cannot be written, -1 when it cannot be built.
INT_PTR DoModalFromTable(CDialog& dlg, const DialogTable& table);

// Puts the dialog's top-left corner at a screen point, keeping its size, and shows it.
void MoveDialogTo(CDialog& dlg, CPoint ptScreen);
