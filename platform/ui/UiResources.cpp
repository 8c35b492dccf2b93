/*
 * Keeps each kind of window resource in its own map from resource number to contents. The Register
 * functions fill these maps and the Find functions read them back. The command-string lookups
 * split one stored text into its prompt and its tooltip. Registering a number again replaces what
 * was stored under it.
 */
#include "platform/ui/UiResources.h"

#include <map>

namespace {

// One registry per kind of resource.
template <class T>
struct Registry {
    std::map<UINT, T> items;
    // Null for an unregistered number. The pointer is into the map itself, so a later registration
    // under the same number changes what it points to.
    const T* Find(UINT nID) const
    {
        auto it = items.find(nID);
        return it == items.end() ? nullptr : &it->second;
    }
};

Registry<std::vector<MenuItem>> g_menus;
Registry<std::vector<Accelerator>> g_accelerators;
Registry<std::vector<UINT>> g_toolBars;
Registry<DialogBarTemplate> g_dialogBars;
Registry<CString> g_commandStrings;

}  // namespace

void RegisterMenuResource(UINT nID, std::vector<MenuItem> items) { g_menus.items[nID] = std::move(items); }
const std::vector<MenuItem>* FindMenuResource(UINT nID) { return g_menus.Find(nID); }
void RegisterAcceleratorResource(UINT nID, std::vector<Accelerator> table) { g_accelerators.items[nID] = std::move(table); }
const std::vector<Accelerator>* FindAcceleratorResource(UINT nID) { return g_accelerators.Find(nID); }
void RegisterToolBarResource(UINT nID, std::vector<UINT> buttons) { g_toolBars.items[nID] = std::move(buttons); }
const std::vector<UINT>* FindToolBarResource(UINT nID) { return g_toolBars.Find(nID); }
void RegisterDialogBarResource(UINT nID, DialogBarTemplate tmpl) { g_dialogBars.items[nID] = std::move(tmpl); }
const DialogBarTemplate* FindDialogBarResource(UINT nID) { return g_dialogBars.Find(nID); }
void RegisterCommandString(UINT nID, CString strText) { g_commandStrings.items[nID] = std::move(strText); }

// An unregistered number gives an empty string rather than an error.
CString FindCommandString(UINT nID)
{
    const CString* s = g_commandStrings.Find(nID);
    return s ? *s : CString();
}

CString FindCommandPrompt(UINT nID)
{
    const CString s = FindCommandString(nID);
    const int nl = s.Find("\n");
    return nl >= 0 ? s.Left(nl) : s;
}

// Splits at the first line break only: "Save\nSave file" gives the prompt "Save" and the tip "Save
// file". A text without a break is all prompt and has no tip.
CString FindCommandTip(UINT nID)
{
    const CString s = FindCommandString(nID);
    const int nl = s.Find("\n");
    return nl >= 0 ? s.Mid(nl + 1) : CString();
}
