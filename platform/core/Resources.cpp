/*
 * Serves resources from one installed table by a linear search on id and type. The handle types
 * point at table entries, so LoadResource returns its argument, and locking and sizing read that
 * entry's fields.
 */
#include "Resources.h"

#include <cstring>

namespace {
std::span<const ResourceEntry> g_table;
}

void SetResourceTable(std::span<const ResourceEntry> table)
{
    g_table = table;
}

HINSTANCE AfxGetResourceHandle()
{
    return &g_table;
}

HRSRC FindResource(HINSTANCE, int nId, const char* pszType)
{
    for (const ResourceEntry& e : g_table)
        if (e.nId == nId && pszType && std::strcmp(e.pszType, pszType) == 0) return &e;
    return nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC hResInfo)
{
    return hResInfo;
}

const BYTE* LockResource(HGLOBAL hResData)
{
    return hResData ? hResData->pData : nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC hResInfo)
{
    return hResInfo ? static_cast<DWORD>(hResInfo->nSize) : 0;
}
