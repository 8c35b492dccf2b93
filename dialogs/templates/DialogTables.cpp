/*
 * Gathers pointers to the in-memory dialog tables in one static array for a tool to walk;
 * kPlaylistPanelTable is not among them.
 */
#include "dialogs/templates/DialogTables.h"

std::span<const DialogTable* const> AllDialogTables()
{
    static const DialogTable* const kAll[] = {
        &kNoteWarningTable, &kNotePropertiesTable, &kNoteLinkTable,
        &kCapoTable, &kAboutTable, &kTimeSignatureTable, &kInstrumentTable, &kNumberInputTable, &kTuningTable,
        &kKeySignatureTable, &kFingerStringTable, &kMeasureRangeTable, &kPlayRangeTable,
        &kXmlImportTable, &kXmlPartTable,
    };
    return kAll;
}
