#pragma once
// What the program's dialogs share: running from their control table, showing at a point, greying
// what a mode does not ask for.
#include <initializer_list>

#include "dialogs/templates/TemplateWriter.h"
#include "platform/ui/Dialog.h"

// The template written from the table, then the dialog run on it: IDOK or IDCANCEL; IDCANCEL
// without showing anything when the template cannot be written, -1 when it cannot be built.
INT_PTR DoModalFromTable(CDialog& dlg, const DialogTable& table);

// Puts the dialog's top-left corner at a screen point, keeping its size, and shows it.
void MoveDialogTo(CDialog& dlg, CPoint ptScreen);

// Greys control nID of the running dialog: what a mode of the dialog does not ask for.
void DisableControl(CDialog& dlg, UINT nID);

// The highest measure number the measure dialogs take in their edits.
constexpr int kHighestMeasureEntry = 20000;
// Sets the up-down controls of the running dialog to step through measures 1..nLast (the control
// keeps the low 16 bits).
void SetMeasureSpins(CDialog& dlg, std::initializer_list<UINT> spins, int nLast);
