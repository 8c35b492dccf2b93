/*
 * Helpers for drop-down lists: splitting a text separated by '|' into entries, filling a list and
 * selecting one entry, and exchanging the list index without losing a value the list cannot show.
 */
#include "dialogs/ListEntries.h"

#include <sstream>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

std::vector<std::string> SplitEntries(const char* pszEntries)
{
    std::vector<std::string> entries;
    std::istringstream in(pszEntries);
    // getline yields no trailing empty field: "a|b|" gives two entries and "a||b" gives three.
    for (std::string entry; std::getline(in, entry, '|');) entries.push_back(entry);
    return entries;
}

void FillList(CDialog& dlg, int nID, const std::vector<std::string>& entries, int nSelect)
{
    CWnd* pList = dlg.GetDlgItem(nID);
    if (!pList) return;
    for (const std::string& entry : entries) pList->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    pList->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect));
}

void DDX_ListChoice(CDataExchange* pDX, int nID, int& value)
{
    if (!pDX->m_bSaveAndValidate) {
        DDX_CBIndex(pDX, nID, value);
        return;
    }
    // On save, the index is read into a -1 sentinel first, so value changes only when an entry is
    // selected.
    int nChosen = -1;
    DDX_CBIndex(pDX, nID, nChosen);
    if (nChosen != -1) value = nChosen;
}
