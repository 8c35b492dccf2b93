#pragma once
// The program's pictures as copy sources for BitBlt. The decoded pixels are kept after the first
// load, so a paint that loads, selects and deletes its bitmaps does not decode them every time.
#include "platform/ui/DC.h"

bool LoadArtBitmap(CBitmap& bitmap, unsigned nId);

// One picture selected into a memory context for the time of a drawing operation.
class CArtSource {
public:
    CArtSource(CDC* pDC, unsigned nId);
    ~CArtSource();
    CArtSource(const CArtSource&) = delete;
    CArtSource& operator=(const CArtSource&) = delete;

    // Copies the w x h block at (sx, sy) of the picture to (x, y); nothing when it did not load.
    void Copy(int x, int y, int w, int h, int sx = 0, int sy = 0);

private:
    CDC* m_pDC;
    CDC m_mem;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    bool m_bOk = false;
};
