#pragma once
// The control table of each dialog: geometry, kinds and identifiers, in tab order.
#include <span>

#include "dialogs/templates/TemplateWriter.h"

extern const DialogTable kNoteWarningTable;
extern const DialogTable kNotePropertiesTable;
extern const DialogTable kNoteLinkTable;

// Every dialog's table, in the order the tool lists them.
std::span<const DialogTable* const> AllDialogTables();
