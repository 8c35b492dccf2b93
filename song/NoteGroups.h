#pragma once
// Slur and slide group values (chSlurGroup, chSlideGroup): 0 none, k group k of the note's own
// measure, -k the note continues group k of the measure before. A group thus lives in one measure
// and the next.
#include <cstdint>

#include "song/Song.h"

// The two kinds of note group.
enum class LinkKind { Slur, Slide };

using GroupField = std::int8_t Note::*;

inline GroupField GroupFieldOf(LinkKind kind)
{
    return kind == LinkKind::Slide ? &Note::chSlideGroup : &Note::chSlurGroup;
}

// A note's group value of one kind, signed.
inline int GroupValue(const Note* pNote, GroupField field)
{
    return pNote->*field;
}

// Whether some note of the measure carries the value g.
bool CarriesGroup(const Measure* pMeasure, GroupField field, int g);
// The notes still in the group that the value g names in pMeasure: those of pMeasure carrying g
// and those carrying -g in the measure the group shares (the one before for g < 0, the one after
// for g > 0). Returns how many there are and, when there is exactly one, that note in *ppOnly.
int CountGroupMembers(Measure* pMeasure, GroupField field, int g, Note** ppOnly);
// Gives every note from pFrom on in its measure that carries gOld the value gNew, and when the old
// group went on into the next measure, its notes there follow as -gNew.
void RenameGroupFrom(Note* pFrom, GroupField field, int gOld, int gNew);
// A value for a new group in the measure: one more than its largest. Past the largest a value can
// hold, the lowest one free in the measure and in the next one's continuations; 0 when none is.
int NewGroupValue(const Measure* pMeasure, GroupField field);
// Gives a note the value by which its measure names group v of pHome: v in pHome, -v in the
// measure after it. False, and the note left as it was, in any other measure.
bool JoinGroup(Note* pNote, GroupField field, const Measure* pHome, int v);
