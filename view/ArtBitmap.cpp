/*
 * Decodes each picture once per ID and lends copies to CArtSource, which selects one into a memory
 * DC for BitBlt and undoes that on destruction.
 */
#include "view/ArtBitmap.h"

#include <map>

bool LoadArtBitmap(CBitmap& bitmap, unsigned nId)
{
    // Read-only use: the pictures are only ever copied from.
    static std::map<unsigned, CBitmap> s_loaded;
    auto it = s_loaded.find(nId);
    if (it == s_loaded.end()) {
        CBitmap fresh;
        // A failed load is not stored, so later calls try again.
        if (!fresh.LoadBitmap(nId)) return false;
        it = s_loaded.emplace(nId, fresh).first;
    }
    bitmap = it->second;
    return true;
}

CArtSource::CArtSource(CDC* pDC, unsigned nId) : m_pDC(pDC)
{
    m_bOk = LoadArtBitmap(m_bitmap, nId) && m_mem.CreateCompatibleDC(pDC);
    if (m_bOk) m_pOld = m_mem.SelectObject(&m_bitmap);
}

CArtSource::~CArtSource()
{
    if (!m_bOk) return;
    // The old bitmap is reselected before the DC is deleted.
    m_mem.SelectObject(m_pOld);
    m_mem.DeleteDC();
    m_bitmap.DeleteObject();
}

void CArtSource::Copy(int x, int y, int w, int h, int sx, int sy)
{
    if (m_bOk) m_pDC->BitBlt(x, y, w, h, &m_mem, sx, sy, SRCCOPY);
}
