#pragma once
// The user's own folders for the program's files, made on first use with mode 0700, and only
// below a home (or an XDG folder's parent) that is there. A folder is
// used only when it is a real folder (not a link), the user's, and writable by nobody else.
// Each returns an empty string, with *pError set to why (an errno value), when it cannot be had.
#include "CString.h"

// $XDG_CACHE_HOME/mirvanta, else ~/.cache/mirvanta.
CString UserCacheDir(int* pError = nullptr);
// $XDG_DATA_HOME/mirvanta, else ~/.local/share/mirvanta.
CString UserDataDir(int* pError = nullptr);
// $XDG_CONFIG_HOME/mirvanta, else ~/.config/mirvanta.
CString UserConfigDir(int* pError = nullptr);
// $HOME, else the account's home folder; empty without one.
CString UserHomeDir();
