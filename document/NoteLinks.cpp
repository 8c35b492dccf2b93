// Slur and slide groups: joining two adjacent notes, and separating them again.
#include "document/MirvantaDoc.h"
#include "song/NoteGroups.h"

namespace {

// The second note starts where the first ends: in one measure, or across the bar line from the
// end of the first note's measure to the downbeat of the next.
bool Adjacent(const Note* a, const Note* b)
{
    if (a->pMeasure == b->pMeasure) return a->nStart + a->nDuration == b->nStart;
    return b->pMeasure == a->pMeasure->pNext && a->nStart + a->nDuration == MeasureLength(a->pMeasure) &&
           b->nStart == 0;
}

// Both notes are in one group of the kind: equal values in one measure, or b continuing a's group
// in the next measure.
bool OneGroup(const Note* a, const Note* b, GroupField field)
{
    const int ga = GroupValue(a, field), gb = GroupValue(b, field);
    if (ga == 0 || gb == 0) return false;
    if (a->pMeasure == b->pMeasure) return ga == gb;
    return b->pMeasure == a->pMeasure->pNext && ga > 0 && gb == -ga;
}

bool CarriedBefore(const Note* pNote, GroupField field, int g)
{
    for (const Note* n = pNote->pPrev; n; n = n->pPrev)
        if (n->*field == g) return true;
    return false;
}

bool CarriedAfter(const Note* pNote, GroupField field, int g)
{
    for (const Note* n = pNote->pNext; n; n = n->pNext)
        if (n->*field == g) return true;
    return false;
}

}  // namespace

int CMirvantaDoc::LinkNotes(Note* pFirst, Note* pSecond, LinkKind kind)
{
    const GroupField field = GroupFieldOf(kind);
    Note* a = pFirst;
    Note* b = pSecond;
    if (!Adjacent(a, b)) return kLinkNotAdjacent;
    if (OneGroup(a, b, field)) return kLinkAlreadyOneGroup;
    const bool bAcross = a->pMeasure != b->pMeasure;
    const int ga = GroupValue(a, field), gb = GroupValue(b, field);
    // v: the group both end in; w: b's former group, which joins it.
    int v = ga, w = gb;
    if (ga == 0 && gb != 0 && !bAcross) {
        v = gb;  // a joins b's group
        w = 0;
    } else if (ga == 0) {
        v = NewGroupValue(a->pMeasure, field);
    }
    const int vb = bAcross ? -v : v;  // the value b's measure holds the group by
    // A group reaches one measure past its own: a group that already continues from the measure
    // before cannot go on into the next, nor take in a group that goes on past b's measure.
    const bool bGoesOnPastB = w > 0 && CarriesGroup(b->pMeasure->pNext, field, -w);
    if (v == 0 || (bAcross && ga < 0) || (bGoesOnPastB && vb < 0)) return kLinkCannotRecord;
    a->*field = static_cast<std::int8_t>(v);
    b->*field = static_cast<std::int8_t>(vb);
    if (w != 0) RenameGroupFrom(b->pMeasure->pFirstNote, field, w, vb);
    SongChanged(kHintMeasureContent);
    return kLinkDone;
}

int CMirvantaDoc::UnlinkNotes(Note* pFirst, Note* pSecond)
{
    Note* a = pFirst;
    Note* b = pSecond;
    GroupField field = &Note::chSlurGroup;
    if (!OneGroup(a, b, field)) field = &Note::chSlideGroup;
    if (!OneGroup(a, b, field)) return kLinkNoSharedGroup;
    const int ga = GroupValue(a, field), gb = GroupValue(b, field);
    const bool bBefore = CarriedBefore(a, field, ga) || (ga < 0 && CarriesGroup(a->pMeasure->pPrev, field, -ga));
    const bool bAfter = CarriedAfter(b, field, gb) || (gb > 0 && CarriesGroup(b->pMeasure->pNext, field, -gb));
    const bool bAcross = a->pMeasure != b->pMeasure;
    if (!bAfter) {
        if (!bBefore) a->*field = 0;
        b->*field = 0;
    } else if (!bBefore && !bAcross) {
        a->*field = 0;
    } else {
        // b and what follows it become a group of their own in b's measure.
        const int gNew = NewGroupValue(b->pMeasure, field);
        if (gNew == 0) return kLinkCannotRecord;
        if (!bBefore) a->*field = 0;
        RenameGroupFrom(b, field, gb, gNew);
    }
    SongChanged(kHintMeasureContent);
    return kLinkDone;
}
