/*
 * Places and fingers one note at a time. PlaceAndFingerNote first lets the note's slur or slide
 * partners decide its string, then runs an ordered chain of placement rules, and then runs a chain
 * of finger rules for a placed note that still has no finger. In both chains the first rule that
 * reports success ends the chain. Each rule runs through Decide with its Rule value and the note's
 * measure. Slur and slide partners are found by scanning the note's measure and then the one
 * before it, matching on the shared key.
 */
#include "fingering/NoteProcedure.h"

#include <cstdlib>

#include "fingering/FingerRules.h"
#include "fingering/GroupSearches.h"
#include "fingering/NeighbourRules.h"
#include "fingering/RuleRecorder.h"

namespace Fingering {

namespace {

// Visits the notes of the note's measure, then those of the previous measure, until visit says stop.
template <class Visit>
void ScanGroupNotes(const Note* pNote, Visit&& visit)
{
    // The scan starts at the measure's first note, so the note itself is visited too; a false from
    // visit ends both loops.
    for (Note* s = pNote->pMeasure->pFirstNote; s; s = s->pNext)
        if (!visit(s)) return;
    // Only one earlier measure is searched.
    if (const Measure* prev = pNote->pMeasure->pPrev)
        for (Note* s = prev->pFirstNote; s; s = s->pNext)
            if (!visit(s)) return;
}

void PropagateSlide(Note* n, Tuning t)
{
    if (n->nString == -1)
        ScanGroupNotes(n, [&](const Note* s) {
            if (s->nSlideKey != n->nSlideKey || s->nString == -1) return true;
            const int f = FretOnString(n->nPitch, s->nString, t);
            const bool bOpens = f == 0 && n->nFinger == -1;
            HintPlace(n, Rule::SlidePartner, s);
            // Returning true keeps the scan going, so a partner whose string cannot sound the
            // pitch, or that PlaceNote refuses, is passed over; the scan stops once an unfingered
            // note has been placed on fret 0.
            return f == -1 || !PlaceNote(n, s->nString, f) || !bOpens;
        });
    if (n->nFinger == -1)
        ScanGroupNotes(n, [&](const Note* s) {
            if (s->nSlideKey != n->nSlideKey || s->nFinger == -1) return true;
            HintFinger(n, Rule::SlidePartner, s);
            GiveFinger(n, s->nFinger);
            return false;
        });
}

// A tied note takes the finger its pitch had earlier in the slur, replacing its own; taken from an
// open note it rings open again, if the string is free.
void TakeTiedFinger(Note* n, int nFinger, Tuning t)
{
    // Only finger 0 on an unplaced note needs a string found for it; any other case is a plain
    // GiveFinger.
    if (nFinger != 0 || n->nString != -1) {
        GiveFinger(n, nFinger);
        return;
    }
    const int nOpen = OpenStringOf(n->nPitch, t);
    const int nOwn = n->nFinger;
    // Finger 0 is set before PlaceNote so the placement is tried as an open note; if no open
    // string has the pitch or PlaceNote fails, the note's own finger is put back and it stays
    // unplaced.
    n->nFinger = 0;
    if (nOpen == -1 || !PlaceNote(n, nOpen, 0)) n->nFinger = nOwn;
}

}  // namespace

// A slide keeps one string; a slur keeps one string and repeats the finger of a tied note.
bool PropagateLinks(Note* n, Tuning t)
{
    // Slide propagation runs even without a slur, but the return value reports only a placement
    // made through the slur.
    if (n->nSlideKey != -1) PropagateSlide(n, t);
    if (n->nSlurKey == -1) return false;
    ScanGroupNotes(n, [&](const Note* s) {
        // The first note in scan order with the same slur key, the same pitch and a finger is the
        // tied partner.
        if (s->nSlurKey != n->nSlurKey || s->nPitch != n->nPitch || s->nFinger == -1) return true;
        HintCopy(n, s);
        TakeTiedFinger(n, s->nFinger, t);
        return false;
    });
    if (n->nString != -1) return false;
    bool bPlaced = false;
    ScanGroupNotes(n, [&](const Note* s) {
        if (s->nSlurKey != n->nSlurKey || s->nString == -1) return true;
        const int f = FretOnString(n->nPitch, s->nString, t);
        // A partner's string is used when either fret is open, or when the stopped frets are at
        // most five apart. Example: a partner on fret 7 with this pitch at fret 12 is accepted; at
        // fret 13 it is passed over.
        if (f == -1 || !(s->nFret == 0 || f == 0 || std::abs(s->nFret - f) <= 5)) return true;
        HintPlace(n, Rule::None, s);
        bPlaced = PlaceNote(n, s->nString, f);
        return !bPlaced;
    });
    return bPlaced;
}

// A high note for the little finger is reached on the first string rather than high up the second.
bool HighFourthFingerNote(Note* n, Tuning t)
{
    constexpr int kHighestComfortableFret = 12;
    if (n->nFinger != 4 || n->nString != -1) return false;
    const int f = FretOnString(n->nPitch, 1, t);
    // Fret 12 on string 1 is still accepted; from fret 13 up the note goes to string 0, if that
    // string can sound it.
    if (f == -1 || f <= kHighestComfortableFret) return false;
    ChordSet onset;
    if (CollectOnsetOf(n, kAny, onset) >= 2) return false;
    const int f0 = FretOnString(n->nPitch, 0, t);
    return f0 != -1 && PlaceNote(n, 0, f0);
}

// A note that just sounded (one or two onsets ago) is played again the same way.
bool IdenticalNoteAtPreviousOnsets(Note* n)
{
    if (n->nFinger != -1 || !n->pPrev) return false;
    const Note* s = n->pPrev;
    const int nFirst = s->nStart;
    int nSecond = nFirst;
    // nFirst is the onset of the note just before, which may be this note's own onset, and nSecond
    // is the next earlier onset met. Example: earlier notes starting at 8, 8, 4, 0 give nFirst 8
    // and nSecond 4, and the note at 0 ends the search with false, even if it matches.
    for (; s; s = s->pPrev) {
        if (s->nStart != nFirst) {
            if (nSecond == nFirst) nSecond = s->nStart;
            else if (s->nStart != nSecond) return false;
        }
        if (s->nPitch == n->nPitch && s->nDuration == n->nDuration) break;
    }
    if (!s || s->nFinger == -1) return false;
    HintCopy(n, s);
    // An unplaced note takes what TakePlayed copies from the match; a placed note takes only the
    // finger, and only when both notes are on the same string.
    if (n->nString == -1) return TakePlayed(n, s);
    return s->nString == n->nString && GiveFinger(n, s->nFinger);
}

namespace {

// Serves both OpenString and OpenStringInChord; only a note with neither string nor finger whose
// pitch an open string sounds is placed, and never the upper note of a close slur.
bool PlaceOnFreeOpenString(Note* n, Tuning t, bool bNeedsChord)
{
    if (n->nString != -1 || n->nFinger != -1) return false;
    const int nOpen = OpenStringOf(n->nPitch, t);
    if (nOpen == -1 || IsUpperNoteOfCloseSlur(n)) return false;
    if (bNeedsChord) {
        ChordSet chord;
        if (CollectSimultaneous(n, kAny, false, chord) <= 0) return false;
    }
    return PlaceNote(n, nOpen, 0);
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
        // A nearer copy whose finger differs from this note's (including a copy with no finger)
        // ends the rule instead of a search further back.
        if (n->nFinger != -1 && n->nFinger != s->nFinger) return false;
        HintPlace(n, Rule::None, s);
        return PlaceNote(n, s->nString, s->nFret);
    }
    return false;
}

// An open string needs no finger at all.
bool OpenString(Note* n, Tuning t) { return PlaceOnFreeOpenString(n, t, false); }

// A high note is most at home on the first string, unless a higher voice needs it.
bool FirstString(Note* n, Tuning t)
{
    if (n->nString != -1 || n->nPitch < t[0]) return false;
    ChordSet chord;
    SpanSet during;
    CollectSimultaneous(n, kAny, false, chord);
    CollectDuring(n, kAny, false, false, during);
    auto higherOffFirst = [&](const NoteCandidates& e) {
        // A higher note already on string 0, or not yet placed, may need string 0, so this note
        // keeps off it.
        return e.nPitch > n->nPitch && (e.positions[0].nString == 0 || e.positions[0].nString == -1);
    };
    for (int i = 0; i < chord.count; ++i)
        if (higherOffFirst(chord.items[i])) return false;
    for (int i = 0; i < during.count; ++i)
        if (higherOffFirst(during.items[i])) return false;
    const int f = FretOnString(n->nPitch, 0, t);
    // A user finger above 0 rules out fret 0, which is an open string.
    if (f == -1 || (f == 0 && n->nUserFinger > 0)) return false;
    return PlaceNote(n, 0, f);
}

// The pitch of an open string is also the fifth (or fourth) fret of the string below.
bool NextLowerString(Note* n, Tuning t)
{
    if (n->nString != -1) return false;
    const int nOpen = OpenStringOf(n->nPitch, t);
    if (nOpen == -1 || nOpen + 1 >= kStrings) return false;
    const int f = FretOnString(n->nPitch, nOpen + 1, t);
    return f != -1 && PlaceNote(n, nOpen + 1, f);
}

namespace {

// Because || stops at the first success, order decides which rule sees a note: Simultaneous
// neighbours come before During, previous onsets before next ones, and kPlacedNotOpen before
// kPlaced.
bool RunPlacementChain(Note* n, Tuning t)
{
    using N = Neighbourhood;
    using R = Rule;
    const Measure* m = n->pMeasure;
    auto by = [m](Rule rule, auto&& f) { return Decide(rule, m, f); };
    if (by(R::MelodicRun, [&] { return MelodicRun(n, t); }) ||
        by(R::HighFourthFinger, [&] { return HighFourthFingerNote(n, t); }) ||
        by(R::SixNoteChord, [&] { return SixNoteChord(n, t); }) ||
        by(R::FingeredChord, [&] { return FingeredChord(n, t); }) ||
        by(R::ShiftedShape, [&] { return ShiftedShape(n).bPlaced; }) ||
        by(R::BesideFingered, [&] { return FingeredNoteBesideStopped(n, t, N::Simultaneous); }) ||
        by(R::BesideFingered, [&] { return FingeredNoteBesideStopped(n, t, N::During); }))
        return true;
    by(R::IdenticalRecentNote, [&] { return IdenticalNoteAtPreviousOnsets(n); });  // applied once; the chain goes on whatever it did
    return by(R::BesideStopped, [&] { return UnfingeredNoteBesideStopped(n, t, N::Simultaneous); }) ||
           by(R::BesideStopped, [&] { return UnfingeredNoteBesideStopped(n, t, N::During); }) ||
           by(R::NeighbourFrets, [&] { return AverageOfNeighbouringFrets(n, t, N::Simultaneous); }) ||
           by(R::NeighbourFrets, [&] { return AverageOfNeighbouringFrets(n, t, N::During); }) ||
           by(R::ChordWithOpenString, [&] { return ChordWithOpenString(n, t); }) ||
           by(R::ChordInPassage, [&] { return RepeatedChord(n); }) ||
           by(R::OpenStringInChord, [&] { return OpenStringInChord(n, t); }) ||
           by(R::NeighbourOnset, [&] { return NeighbourOnset(n, t, OnsetStep::Previous); }) ||
           by(R::ChordAgainstOnset, [&] { return ChordAgainstOnset(n, t, OnsetSide::Previous, kPlacedNotOpen); }) ||
           by(R::NeighbourOnset, [&] { return NeighbourOnset(n, t, OnsetStep::TwoBack); }) ||
           by(R::ChordAgainstOnset, [&] { return ChordAgainstOnset(n, t, OnsetSide::Previous, kPlaced); }) ||
           by(R::ChordShapeRecall, [&] { return ChordShapeRecall(n).Any(); }) ||
           by(R::IdenticalEarlierNote, [&] { return IdenticalEarlierNote(n); }) ||
           by(R::OpenString, [&] { return OpenString(n, t); }) ||
           by(R::FirstString, [&] { return FirstString(n, t); }) ||
           by(R::NeighbourOnset, [&] { return NeighbourOnset(n, t, OnsetStep::Next); }) ||
           by(R::ChordAgainstOnset, [&] { return ChordAgainstOnset(n, t, OnsetSide::Next, kPlacedNotOpen); }) ||
           by(R::NeighbourOnset, [&] { return NeighbourOnset(n, t, OnsetStep::TwoAhead); }) ||
           by(R::ChordAgainstOnset, [&] { return ChordAgainstOnset(n, t, OnsetSide::Next, kPlaced); }) ||
           by(R::NextLowerString, [&] { return NextLowerString(n, t); });
}

// The first rule that gives a finger ends the chain, and (void) drops the combined result;
// ShiftedShape may also place and finger the other notes of the chord.
void RunFingeringChain(Note* n)
{
    using R = Rule;
    const Measure* m = n->pMeasure;
    auto by = [m](Rule rule, auto&& f) { return Decide(rule, m, f); };
    (void)(by(R::ShiftedShape, [&] { return ShiftedShape(n).bFingered; }) ||
           by(R::FingerFromStopped, [&] { return FingerFromStopped(n, Neighbourhood::Simultaneous); }) ||
           by(R::IdenticalRecentNote, [&] { return IdenticalNoteAtPreviousOnsets(n); }) ||
           by(R::FingerFromNeighbour, [&] { return FingerFromNeighbour(n, FingerSource::PreviousNote); }) ||
           by(R::FingerFromNeighbour, [&] { return FingerFromNeighbour(n, FingerSource::NextNote); }) ||
           by(R::IdenticalEarlierFinger, [&] { return IdenticalEarlierFinger(n); }) ||
           by(R::ChordShapeRecall, [&] { return ChordShapeRecall(n).bFingered; }) ||
           by(R::FingerFromNeighbour, [&] { return FingerFromNeighbour(n, FingerSource::PreviousTwoOnsets); }) ||
           by(R::FingerFromNeighbour, [&] { return FingerFromNeighbour(n, FingerSource::NextTwoOnsets); }));
}

}  // namespace

void PlaceAndFingerNote(Note* n, Tuning t)
{
    if (n->nString == -1) {
        const bool bThroughSlur = Decide(Rule::SlurPartner, n->pMeasure, [&] { return PropagateLinks(n, t); });
        // A note that continues a slur or slide skips the placement chain even when the slur step
        // gave it no string.
        const bool bLinked = LinkState(n, LinkKind::Slur) == LinkStateValue::Continuation || IsSlideContinuation(n);
        if (!bThroughSlur && !bLinked) RunPlacementChain(n, t);
    }
    if (n->nString != -1 && n->nFinger == -1 && !IsSlideContinuation(n)) RunFingeringChain(n);
}

}  // namespace Fingering
