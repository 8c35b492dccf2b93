#pragma once
// Writing a whole file the way a save should.
#include <span>

#include "WinTypes.h"

// Puts bytes into the file pszPathName names, following symbolic links to it. Normally a
// temporary file beside it is written, flushed and renamed over it (keeping its permissions), so a
// failure leaves the old file whole. Where a rename would break hard links or give the file
// another owner, the old bytes are copied to "NAME~" and the file is written in place.
// Throws CFileException naming pszPathName; a read-only file or one that is no regular file is
// refused before anything is written.
void SaveFileContents(const char* pszPathName, std::span<const BYTE> bytes);
