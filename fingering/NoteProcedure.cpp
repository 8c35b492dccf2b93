#include "fingering/NoteProcedure.h"

#include <cstdlib>

#include "fingering/FingerRules.h"
#include "fingering/GroupSearches.h"
#include "fingering/NeighbourRules.h"

namespace Fingering {

namespace {

// Visits the notes of the note's measure, then those of the previous measure, until visit says stop.
template <class Visit>
void ScanGroupNotes(const Note* pNote, Visit&& visit)
{
    for (Note* s = pNote->pMeasure->pFirstNote; s; s = s->pNext)
        if (!visit(s)) return;
    if (const Measure* prev = pNote->pMeasure->pPrev)
        for (Note* s = prev->pFirstNote; s; s = s->pNext)
            if (!visit(s)) return;
}

void PropagateSlide(Note* n, Tuning t)
{
    if (n->nString == -1)
        ScanGroupNotes(n, [&](const Note* s) {
            if (s->nSlideKey != n->nSlideKey || s->nString == -1 || !MayTakeString(n, s->nString)) return true;
            const int f = FretOnString(n->nPitch, s->nString, t);
            if (f == -1) return true;
            n->nString = s->nString;
            n->nFret = f;
            if (f == 0 && n->nFinger == -1) {
                n->nFinger = 0;
                return false;
            }
            return true;
        });
    if (n->nFinger == -1)
        ScanGroupNotes(n, [&](const Note* s) {
            if (s->nSlideKey != n->nSlideKey || s->nFinger == -1) return true;
            n->nFinger = s->nFinger;
            return false;
        });
}

}  // namespace

// A slide keeps one string; a slur keeps one string and repeats the finger of a tied note.
bool PropagateLinks(Note* n, Tuning t)
{
    if (n->nSlideKey != -1) PropagateSlide(n, t);
    if (n->nSlurKey == -1) return false;
    ScanGroupNotes(n, [&](const Note* s) {
        if (s->nSlurKey != n->nSlurKey || s->nPitch != n->nPitch || s->nFinger == -1) return true;
        n->nFinger = s->nFinger;
        return false;
    });
    if (n->nFinger == 0 && n->nString == -1) {
        const int nOpen = OpenStringOf(n->nPitch, t);
        if (nOpen != -1 && MayTakeString(n, nOpen)) PlaceNote(n, nOpen, 0);
    }
    if (n->nString != -1) return false;
    bool bPlaced = false;
    ScanGroupNotes(n, [&](const Note* s) {
        if (s->nSlurKey != n->nSlurKey || s->nString == -1 || !MayTakeString(n, s->nString)) return true;
        const int f = FretOnString(n->nPitch, s->nString, t);
        if (f == -1 || !(s->nFret == 0 || f == 0 || std::abs(s->nFret - f) <= 5)) return true;
        PlaceNote(n, s->nString, f);
        bPlaced = true;
        return false;
    });
    return bPlaced;
}

// A high note for the little finger is reached on the first string rather than high up the second.
bool HighFourthFingerNote(Note* n, Tuning t)
{
    constexpr int kHighestComfortableFret = 12;
    if (n->nFinger != 4 || n->nString != -1) return false;
    const int f = FretOnString(n->nPitch, 1, t);
    if (f == -1 || f <= kHighestComfortableFret) return false;
    ChordSet onset;
    if (CollectOnset(n->pMeasure, n->nStart, kAny, onset) >= 2) return false;
    const int f0 = FretOnString(n->nPitch, 0, t);
    if (f0 == -1 || !MayTakeString(n, 0)) return false;
    PlaceNote(n, 0, f0);
    return true;
}

// A note that just sounded (one or two onsets ago) is played again the same way.
bool IdenticalNoteAtPreviousOnsets(Note* n)
{
    if (n->nFinger != -1 || !n->pPrev) return false;
    const Note* s = n->pPrev;
    const int nFirst = s->nStart;
    int nSecond = nFirst;
    for (; s; s = s->pPrev) {
        if (s->nStart != nFirst) {
            if (nSecond == nFirst) nSecond = s->nStart;
            else if (s->nStart != nSecond) return false;
        }
        if (s->nPitch == n->nPitch && s->nDuration == n->nDuration) break;
    }
    if (!s || s->nFinger == -1) return false;
    if (n->nString == -1) {
        if (!MayTakeString(n, s->nString)) return false;
        n->nFinger = s->nFinger;
        n->nString = s->nString;
        n->nFret = s->nFret;
        return true;
    }
    if (s->nString != n->nString) return false;
    n->nFinger = s->nFinger;
    return true;
}

namespace {

bool PlaceOnFreeOpenString(Note* n, Tuning t, bool bNeedsChord)
{
    if (n->nString != -1 || n->nFinger != -1) return false;
    const int nOpen = OpenStringOf(n->nPitch, t);
    if (nOpen == -1 || IsUpperNoteOfCloseSlur(n)) return false;
    if (bNeedsChord) {
        ChordSet chord;
        if (CollectSimultaneous(n, kAny, false, chord) <= 0) return false;
    }
    if (!MayTakeString(n, nOpen)) return false;
    PlaceNote(n, nOpen, 0);
    return true;
}

}  // namespace

// In a chord an open string costs no finger, if nothing else needs the string.
bool OpenStringInChord(Note* n, Tuning t) { return PlaceOnFreeOpenString(n, t, true); }

// Earlier in the measure the same note was played somewhere; play it there again.
bool IdenticalEarlierNote(Note* n)
{
    if (n->nString != -1) return false;
    for (const Note* s = n->pPrev; s; s = s->pPrev) {
        if (s->nPitch != n->nPitch || s->nDuration != n->nDuration || s->nString == -1) continue;
        if ((n->nFinger != -1 && n->nFinger != s->nFinger) || !MayTakeString(n, s->nString)) return false;
        PlaceNote(n, s->nString, s->nFret);
        return true;
    }
    return false;
}

// An open string needs no finger at all.
bool OpenString(Note* n, Tuning t) { return PlaceOnFreeOpenString(n, t, false); }

// A high note is most at home on the first string, unless a higher voice needs it.
bool FirstString(Note* n, Tuning t)
{
    if (n->nString != -1 || n->nPitch < t[0]) return false;
    if (!MayTakeString(n, 0)) return false;
    ChordSet chord;
    SpanSet during;
    CollectSimultaneous(n, kAny, false, chord);
    CollectDuring(n, kAny, false, false, during);
    auto higherOffFirst = [&](const NoteCandidates& e) {
        return e.nPitch > n->nPitch && (e.positions[0].nString == 0 || e.positions[0].nString == -1);
    };
    for (int i = 0; i < chord.count; ++i)
        if (higherOffFirst(chord.items[i])) return false;
    for (int i = 0; i < during.count; ++i)
        if (higherOffFirst(during.items[i])) return false;
    const int f = FretOnString(n->nPitch, 0, t);
    if (f == -1 || (f == 0 && n->nUserFinger > 0)) return false;
    PlaceNote(n, 0, f);
    return true;
}

// The pitch of an open string is also the fifth (or fourth) fret of the string below.
bool NextLowerString(Note* n, Tuning t)
{
    if (n->nString != -1) return false;
    const int nOpen = OpenStringOf(n->nPitch, t);
    if (nOpen == -1 || nOpen + 1 >= kStrings) return false;
    const int f = FretOnString(n->nPitch, nOpen + 1, t);
    // A string already sounding with the note cannot take it as well.
    if (f == -1 || !MayTakeString(n, nOpen + 1)) return false;
    PlaceNote(n, nOpen + 1, f);
    return true;
}

namespace {

bool RunPlacementChain(Note* n, Tuning t)
{
    using N = Neighbourhood;
    if (MelodicRun(n, t) || HighFourthFingerNote(n, t) || SixNoteChord(n, t) || FingeredChord(n, t) ||
        ShiftedShape(n).bPlaced || FingeredNoteBesideStopped(n, t, N::Simultaneous) ||
        FingeredNoteBesideStopped(n, t, N::During))
        return true;
    IdenticalNoteAtPreviousOnsets(n);  // applied once; the chain goes on whatever it did
    return UnfingeredNoteBesideStopped(n, t, N::Simultaneous) || UnfingeredNoteBesideStopped(n, t, N::During) ||
           AverageOfNeighbouringFrets(n, t, N::Simultaneous) || AverageOfNeighbouringFrets(n, t, N::During) ||
           ChordWithOpenString(n, t) || RepeatedChord(n) || OpenStringInChord(n, t) ||
           NeighbourOnset(n, t, OnsetStep::Previous) || ChordAgainstOnset(n, t, OnsetSide::Previous, kPlacedNotOpen) ||
           NeighbourOnset(n, t, OnsetStep::TwoBack) || ChordAgainstOnset(n, t, OnsetSide::Previous, kPlaced) ||
           ChordShapeRecall(n).Any() || IdenticalEarlierNote(n) || OpenString(n, t) || FirstString(n, t) ||
           NeighbourOnset(n, t, OnsetStep::Next) || ChordAgainstOnset(n, t, OnsetSide::Next, kPlacedNotOpen) ||
           NeighbourOnset(n, t, OnsetStep::TwoAhead) || ChordAgainstOnset(n, t, OnsetSide::Next, kPlaced) ||
           NextLowerString(n, t);
}

void RunFingeringChain(Note* n)
{
    (void)(ShiftedShape(n).bFingered || FingerFromStopped(n, Neighbourhood::Simultaneous) ||
           IdenticalNoteAtPreviousOnsets(n) || FingerFromNeighbour(n, FingerSource::PreviousNote) ||
           FingerFromNeighbour(n, FingerSource::NextNote) || IdenticalEarlierFinger(n) ||
           ChordShapeRecall(n).bFingered || FingerFromNeighbour(n, FingerSource::PreviousTwoOnsets) ||
           FingerFromNeighbour(n, FingerSource::NextTwoOnsets));
}

}  // namespace

void PlaceAndFingerNote(Note* n, Tuning t)
{
    if (n->nString == -1) {
        const bool bThroughSlur = PropagateLinks(n, t);
        const bool bLinked = LinkState(n, LinkKind::Slur) == LinkStateValue::Continuation || IsSlideContinuation(n);
        if (!bThroughSlur && !bLinked) RunPlacementChain(n, t);
    }
    if (n->nString != -1 && n->nFinger == -1 && !IsSlideContinuation(n)) RunFingeringChain(n);
}

}  // namespace Fingering
