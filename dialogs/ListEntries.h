#pragma once
// Filling a dialog's drop-down list from the program's texts.
#include <string>
#include <vector>

class CDataExchange;
class CDialog;

// The entries of a text that holds several, separated by '|'.
std::vector<std::string> SplitEntries(const char* pszEntries);
// Adds the entries in order to list nID of the running dialog, then selects entry nSelect (none
// when it is not one of them).
void FillList(CDialog& dlg, int nID, const std::vector<std::string>& entries, int nSelect);
// Exchanges list nID with a value that counts its entries from 0. A value the list cannot show
// leaves no entry selected and comes back as it went in unless the user chose an entry.
void DDX_ListChoice(CDataExchange* pDX, int nID, int& value);
