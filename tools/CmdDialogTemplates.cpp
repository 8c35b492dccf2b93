// dialog-templates: each dialog's template bytes as the program writes them, in hex.
#include <cstdio>
#include <iostream>

#include "dialogs/templates/DialogTables.h"
#include "tools/ToolCommon.h"

int CmdDialogTemplates(const ToolArgs& args)
{
    if (!args.empty()) {
        std::cerr << "usage: mirvanta-tool dialog-templates\n";
        return 2;
    }
    // Templates are printed in the order AllDialogTables gives. The first one that cannot be built
    // ends the command with 1, after the earlier ones have been printed.
    for (const DialogTable* table : AllDialogTables()) {
        const std::optional<std::vector<BYTE>> bytes = BuildTemplate(*table);
        if (!bytes) {
            std::cerr << "mirvanta-tool: the template of " << table->pszClassName << " cannot be written\n";
            return 1;
        }
        std::printf("%s\n", table->pszClassName);
        // The bytes follow the same 32-per-line layout as compile, with a blank line after each
        // dialog.
        for (std::size_t i = 0; i < bytes->size(); ++i)
            std::printf(i % 32 == 31 || i + 1 == bytes->size() ? "%02X\n" : "%02X ", (*bytes)[i]);
        std::printf("\n");
    }
    return 0;
}
