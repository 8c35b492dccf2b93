/*
 * Keeps the measure list and each measure's note list as raw doubly linked nodes owned by CSong.
 * They are freed by FreeSong, or by FreeMeasures for chains the song hands out. Range operations
 * find measures by number, unlink them or copy them deeply as standalone chains, and renumber the
 * song after each splice.
 */
#include "song/Song.h"

#include <algorithm>
#include <climits>
#include <cstdint>

std::atomic<int> g_nOctaveShift{0};

int CountNotes(const Measure* pMeasure)
{
    int n = 0;
    for (const Note* p = pMeasure ? pMeasure->pFirstNote : nullptr; p; p = p->pNext) ++n;
    return n;
}

int RenumberMeasures(Measure* pMeasure, int n)
{
    for (Measure* m = pMeasure; m; m = m->pNext) m->nNumber = n++;
    return 0;
}

int MeasureLength(const Measure* pMeasure)
{
    // A loaded file may carry any beat unit; a zero one would divide by zero.
    if (!pMeasure || pMeasure->nBeatUnit == 0) return 0;
    // The text form takes any number of beats; the product is held within int.
    const std::int64_t nTicks = std::int64_t{TICKS_PER_WHOLE / pMeasure->nBeatUnit} * pMeasure->nBeats;
    return static_cast<int>(std::clamp<std::int64_t>(nTicks, INT_MIN, INT_MAX));
}

int PrevMeasureOverflows(const Measure* pMeasure)
{
    if (!pMeasure || !pMeasure->pPrev) return 0;
    const Measure* prev = pMeasure->pPrev;
    const int len = MeasureLength(prev);
    for (const Note* n = prev->pFirstNote; n; n = n->pNext)
        if (static_cast<long long>(n->nStart) + n->nDuration > len) return 1;
    return 0;
}

int GroupKey(const Measure* pMeasure, int g)
{
    if (g == 0 || !pMeasure) return -1;
    // A negative value names the previous measure's group, so its members there and their
    // continuations here map to one key. The first measure has no previous one and keys by itself.
    const Measure* owner = g < 0 && pMeasure->pPrev ? pMeasure->pPrev : pMeasure;
    // A song file may hold any measure number: the key is computed wide and wraps round into an
    // int, which still keeps the groups of neighbouring measures apart.
    const long long nKey = static_cast<long long>(owner->nNumber) * 100 + (g > 0 ? g : -static_cast<long long>(g));
    return static_cast<int>(nKey);
}

void AppendNote(Measure* pMeasure, Note* pNote)
{
    pNote->pMeasure = pMeasure;
    pNote->pNext = nullptr;
    // pPrev links only within the measure, so a measure's first note gets null, and the backward
    // walks over notes stop there.
    pNote->pPrev = pMeasure->pLastNote;
    if (pMeasure->pLastNote) pMeasure->pLastNote->pNext = pNote;
    else pMeasure->pFirstNote = pNote;
    pMeasure->pLastNote = pNote;
}

int CSong::CountMeasures() const
{
    int n = 0;
    for (const Measure* m = m_pFirstMeasure; m; m = m->pNext) ++n;
    return n;
}

int CSong::CountAllNotes() const
{
    int n = 0;
    for (const Measure* m = m_pFirstMeasure; m; m = m->pNext) n += CountNotes(m);
    return n;
}

Measure* CSong::FindMeasure(int nNumber) const
{
    for (Measure* m = m_pFirstMeasure; m; m = m->pNext)
        if (m->nNumber == nNumber) return m;
    return nullptr;
}

int CSong::AppendMeasure()
{
    Measure* last = m_pFirstMeasure;
    while (last && last->pNext) last = last->pNext;
    AppendMeasureAfter(last);
    return 1;
}

Measure* CSong::AppendMeasureAfter(Measure* last)
{
    auto* pNew = new Measure{};
    // Only the first measure gets fixed defaults; each later one copies the previous measure's
    // time and key signature.
    if (!last) {
        m_pFirstMeasure = pNew;
        pNew->nNumber = 1;
        pNew->nBeatUnit = 4;
        pNew->nBeats = 4;
        return pNew;
    }
    last->pNext = pNew;
    pNew->pPrev = last;
    pNew->nNumber = last->nNumber < INT_MAX ? last->nNumber + 1 : INT_MAX;  // a file may hold any number
    pNew->nBeatUnit = last->nBeatUnit;
    pNew->nBeats = last->nBeats;
    pNew->nKeyType = last->nKeyType;
    pNew->nKeyCount = last->nKeyCount;
    return pNew;
}

namespace {

// The measures numbered from and to, or null for either when missing; to is searched after from.
struct RangeEnds {
    Measure* pFrom = nullptr;
    Measure* pTo = nullptr;
};

RangeEnds LocateRange(Measure* pFirst, int nFrom, int nTo)
{
    RangeEnds r;
    int pos = 0, posFrom = -1, posTo = -1;
    for (Measure* m = pFirst; m; m = m->pNext, ++pos) {
        // The first measure numbered nFrom is kept, and the scan stops at the first nTo; when
        // nFrom equals nTo, one measure fills both ends.
        if (!r.pFrom && m->nNumber == nFrom) { r.pFrom = m; posFrom = pos; }
        if (m->nNumber == nTo) { r.pTo = m; posTo = pos; break; }
    }
    // A missing end, or a to that comes before from, gives empty ends, which callers test through
    // pFrom.
    if (!r.pFrom || !r.pTo || posFrom > posTo) return {};
    return r;
}

}  // namespace

Measure* CSong::DetachMeasures(int nFrom, int nTo)
{
    const RangeEnds r = LocateRange(m_pFirstMeasure, nFrom, nTo);
    if (!r.pFrom) return nullptr;
    Measure* before = r.pFrom->pPrev;
    Measure* after = r.pTo->pNext;
    if (before && after) {
        before->pNext = after;
        after->pPrev = before;
        // Numbers close up across the gap: detaching 3..4 from 1..6 leaves 1 and 2, and old 5 and
        // 6 become 3 and 4.
        RenumberMeasures(after, before->nNumber + 1);
    } else if (after) {
        m_pFirstMeasure = after;
        after->pPrev = nullptr;
        RenumberMeasures(after, 1);
    } else if (before) {
        before->pNext = nullptr;
    } else {
        m_pFirstMeasure = nullptr;
        AppendMeasure();
    }
    // Cutting the outer links makes the chain standalone, ready for FreeMeasures or
    // InsertMeasuresBefore.
    r.pFrom->pPrev = nullptr;
    r.pTo->pNext = nullptr;
    return r.pFrom;
}

Measure* CSong::CopyMeasures(int nFrom, int nTo) const
{
    const RangeEnds r = LocateRange(m_pFirstMeasure, nFrom, nTo);
    if (!r.pFrom) return nullptr;
    Measure* first = nullptr;
    Measure* prevCopy = nullptr;
    for (const Measure* m = r.pFrom;; m = m->pNext) {
        // Each measure's fields are copied, then its links and number are reset so the copy shares
        // no nodes with the song. Notes are copied one by one, and AppendNote overwrites their
        // copied links.
        auto* copy = new Measure(*m);
        copy->nNumber = 0;
        copy->pFirstNote = copy->pLastNote = nullptr;
        copy->pPrev = prevCopy;
        copy->pNext = nullptr;
        if (prevCopy) prevCopy->pNext = copy;
        else first = copy;
        for (const Note* n = m->pFirstNote; n; n = n->pNext) AppendNote(copy, new Note(*n));
        prevCopy = copy;
        // The break comes after the copy, so pTo itself is included.
        if (m == r.pTo) break;
    }
    return first;
}

int CSong::InsertMeasuresBefore(Measure* pChain, Measure* pTarget)
{
    if (!pChain || !pTarget) return 1;
    Measure* last = pChain;
    while (last->pNext) last = last->pNext;
    Measure* before = pTarget->pPrev;
    pChain->pPrev = before;
    last->pNext = pTarget;
    pTarget->pPrev = last;
    if (before) before->pNext = pChain;
    else m_pFirstMeasure = pChain;
    // The inserted chain and everything after it get consecutive numbers, so the target is
    // renumbered too.
    RenumberMeasures(pChain, before ? before->nNumber + 1 : 1);
    return 0;
}

void FreeMeasures(Measure* pChain)
{
    Measure* m = pChain;
    while (m) {
        Measure* nextMeasure = m->pNext;
        Note* n = m->pFirstNote;
        while (n) {
            Note* nextNote = n->pNext;
            delete n;
            n = nextNote;
        }
        delete m;
        m = nextMeasure;
    }
}

int CSong::FreeSong()
{
    FreeMeasures(m_pFirstMeasure);
    m_pFirstMeasure = nullptr;
    return 0;
}

void CSong::ResetToNewSong()
{
    FreeSong();
    AppendMeasure();
    // Tuning, program and capo are reset; the octave shift is program-wide and is left alone.
    for (int i = 0; i < 6; ++i) m_nTuning[i] = kStandardTuning[i];
    m_nProgram = 24;
    m_nCapo = 0;
}
