#pragma once
// The control table of each dialog: geometry, kinds and identifiers, in tab order.
#include <span>

#include "dialogs/templates/TemplateWriter.h"

extern const DialogTable kNoteWarningTable;
extern const DialogTable kNotePropertiesTable;
extern const DialogTable kNoteLinkTable;
// Song settings and the about box.
extern const DialogTable kCapoTable;
extern const DialogTable kAboutTable;
extern const DialogTable kTimeSignatureTable;
extern const DialogTable kInstrumentTable;
extern const DialogTable kNumberInputTable;
extern const DialogTable kTuningTable;
extern const DialogTable kKeySignatureTable;
extern const DialogTable kXmlImportTable;
extern const DialogTable kXmlPartTable;

// Every dialog's table, in the order the tool lists them.
std::span<const DialogTable* const> AllDialogTables();
