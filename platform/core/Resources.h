#pragma once
// The program's own resources: byte blocks compiled into the executable, found by type and number.
#include <cstddef>
#include <span>

#include "WinTypes.h"

struct ResourceEntry {
    const char* pszType;  // "SONG", "BITMAP", "PNG", ...
    int nId;
    const BYTE* pData;
    std::size_t nSize;
};

using HINSTANCE = void*;
using HRSRC = const ResourceEntry*;
using HGLOBAL = const ResourceEntry*;

// Installs the table that FindResource searches; the generated resource library calls it.
void SetResourceTable(std::span<const ResourceEntry> table);

HINSTANCE AfxGetResourceHandle();
HRSRC FindResource(HINSTANCE hModule, int nId, const char* pszType);
HGLOBAL LoadResource(HINSTANCE hModule, HRSRC hResInfo);
const BYTE* LockResource(HGLOBAL hResData);
DWORD SizeofResource(HINSTANCE hModule, HRSRC hResInfo);
