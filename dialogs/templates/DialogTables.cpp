#include "dialogs/templates/DialogTables.h"

std::span<const DialogTable* const> AllDialogTables()
{
    static const DialogTable* const kAll[] = {&kNoteWarningTable, &kNotePropertiesTable, &kNoteLinkTable,
                                                  &kXmlImportTable, &kXmlPartTable};
    return kAll;
}
