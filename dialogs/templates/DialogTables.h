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
// Measures, fixes of unfingered notes, the play range.
extern const DialogTable kFingerStringTable;
extern const DialogTable kMeasureRangeTable;
extern const DialogTable kPlayRangeTable;

// The playlist's panel inside the file dialog: a resource, not one of the dialogs built in memory.
extern const DialogTable kPlaylistPanelTable;
extern const DialogTable kXmlImportTable;
extern const DialogTable kXmlPartTable;

// Every dialog's table, in the order the tool lists them.
std::span<const DialogTable* const> AllDialogTables();
