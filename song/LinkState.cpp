/*
 * Finds a note's role in its slur or slide group by walking back through its measure's notes for
 * an earlier note with the same song-wide key. A negative group value means the group began in the
 * measure before, so such a note counts as a continuation without any search.
 */
#include "song/LinkState.h"

#include <cstdlib>

LinkStateValue LinkState(const Note* pNote, LinkKind kind)
{
    if (kind == LinkKind::Slide) {
        if (pNote->nSlideKey == -1) return LinkStateValue::None;
        if (pNote->chSlideGroup < 0) return LinkStateValue::SlideContinuation;
        for (const Note* n = pNote->pPrev; n; n = n->pPrev)
            if (n->nSlideKey == pNote->nSlideKey) return LinkStateValue::SlideContinuation;
        return LinkStateValue::FirstOfGroup;
    }
    if (pNote->nSlurKey == -1) return LinkStateValue::None;
    if (pNote->chSlurGroup < 0) return LinkStateValue::Continuation;
    for (const Note* n = pNote->pPrev; n; n = n->pPrev) {
        if (n->nSlurKey != pNote->nSlurKey) continue;
        // A song file may hold any pitch: the leap is taken wide.
        const long long nLeap = std::llabs(static_cast<long long>(n->nPitch) - pNote->nPitch);
        // Only the nearest earlier member is checked; when both notes are fingered, pitches 60 and
        // 67 give WideLeap, while 60 and 65 give Continuation.
        if (n->nFinger != 0 && pNote->nFinger != 0 && nLeap > 5) return LinkStateValue::WideLeap;
        return LinkStateValue::Continuation;
    }
    return LinkStateValue::FirstOfGroup;
}

bool IsSlideContinuation(const Note* pNote)
{
    return LinkState(pNote, LinkKind::Slide) == LinkStateValue::SlideContinuation;
}

bool IsUpperNoteOfCloseSlur(const Note* pNote)
{
    if (pNote->nSlurKey == -1) return false;
    // The whole measure is scanned, later notes included, for a lower member of the slur; a lower
    // open note matches at any distance.
    for (const Note* s = pNote->pMeasure->pFirstNote; s; s = s->pNext)
        if (s->nSlurKey == pNote->nSlurKey && s->nPitch < pNote->nPitch &&
            (s->nFinger == 0 || static_cast<long long>(pNote->nPitch) - s->nPitch <= 5))
            return true;
    return false;
}
