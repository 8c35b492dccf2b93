#pragma once
// A document's song in song-file bytes, and the built-in sample's bytes, for byte-exact tests.
#include <vector>

#include "document/MirvantaDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/Resources.h"
#include "res/Resources.h"

using Bytes = std::vector<BYTE>;

inline Bytes Store(CMirvantaDoc& doc)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    doc.Serialize(ar);
    return mem.Data();
}

inline Bytes SampleBytes()
{
    InstallResources();
    const HRSRC r = FindResource(AfxGetResourceHandle(), IDR_SAMPLE_SONG, "SONG");
    const BYTE* p = LockResource(LoadResource(AfxGetResourceHandle(), r));
    return Bytes(p, p + SizeofResource(AfxGetResourceHandle(), r));
}
