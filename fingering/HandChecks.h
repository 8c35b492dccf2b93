#pragma once
// Whether one left hand can make the fingerings that sound together: the pairwise test, the two
// checks the editor runs on fixed values and the figures of `mirvanta-tool finger --check`.
// The repair pass (RepairPass.h) uses the same pairwise test, so "playable" means one thing.
#include "fingering/Fretboard.h"

class CSong;

namespace Fingering {

// Finger order against fret order, or two fingers further apart than their numbers differ, give
// or take one fret. Fingers on one fret always pass; fingers 1 and 4 may lie on neighbouring frets
// (4 the higher). For two stopped notes: frets above 0, fingers 1..4.
inline bool StretchFails(int fi, int ri, int fj, int rj)
{
    if ((fi < fj && rj < ri) || (fj < fi && ri < rj)) return true;  // finger order against fret order
    if (ri == rj) return false;
    // A song file may hold any finger and fret: the arithmetic is taken wide.
    const long long e = static_cast<long long>(ri) + (static_cast<long long>(fj) - fi);
    if (e - 1 <= rj && rj <= e + 1) return false;
    const bool bSqueezed = (fi == 4 && fj == 1 && static_cast<long long>(ri) - rj == 1) ||
                           (fi == 1 && fj == 4 && static_cast<long long>(rj) - ri == 1);
    return !bSqueezed;
}

enum class HandFault {
    None,
    SameString,         // two notes sounding on one string
    OneFingerTwoFrets,  // one finger pressing two different frets
    Stretch,            // StretchFails
    // Not faults of a pair; what the completion pass (CompletionPass.h) mends.
    FastShift,          // the hand leaps 5 frets or more within an eighth
    Unfinished,         // the rules left this note, or one sounding with it, without place or finger
};

// A note stopped by a finger: fret above 0 and finger above 0. Only such notes take part in the
// finger tests; an open string or a note without a finger cannot be out of reach.
inline bool IsStoppedPlacement(const PositionCandidate& p) { return p.nFret > 0 && p.nFinger > 0; }

// The finger tests alone, for two stopped placements (None when either is not stopped).
inline HandFault FingerFault(const PositionCandidate& a, const PositionCandidate& b)
{
    if (!IsStoppedPlacement(a) || !IsStoppedPlacement(b)) return HandFault::None;
    if (a.nFinger == b.nFinger) return a.nFret == b.nFret ? HandFault::None : HandFault::OneFingerTwoFrets;
    return StretchFails(a.nFinger, a.nFret, b.nFinger, b.nFret) ? HandFault::Stretch : HandFault::None;
}

// The whole pairwise test of two placements sounding together: one string (both placed), then the
// finger tests. None when one hand can make both.
inline HandFault PairFault(const PositionCandidate& a, const PositionCandidate& b)
{
    if (a.nString != -1 && a.nString == b.nString) return HandFault::SameString;
    return FingerFault(a, b);
}

inline PositionCandidate PlacementOf(const Note* n) { return {n->nFinger, n->nFret, n->nString}; }

// Two notes of one measure whose sounding times overlap (start before the other's end, both ways).
inline bool SoundTogether(const Note* a, const Note* b)
{
    return a != b && a->pMeasure == b->pMeasure && a->nStart < NoteEnd(b) && b->nStart < NoteEnd(a);
}

// Two simultaneous notes fixed to one string. Writes the first failing set (up to six
// notes) to pOut and returns their number; 0 when no set clashes, -1 without a measure. Only what
// the user fixed is read: a note with the open-string finger and no string counts on the string
// that sounds its pitch open.
int CheckStringClash(Measure* pMeasure, const int* pTuning, Note** pOut);
// Simultaneous fixed fingerings that one hand cannot make (StretchFails on any pair of notes
// whose fixed finger stops their fixed string). Results as CheckStringClash.
int CheckHandStretch(Measure* pMeasure, const int* pTuning, Note** pOut);

// The hand-check figures of a fingering, over every pair of notes of one measure that sound
// together: pairs of stopped notes, of which one finger on two frets and stretch failures, and
// pairs of placed notes on one string.
struct HandFigures {
    int nPairs = 0;
    int nOneFingerTwoFrets = 0;
    int nStretch = 0;
    int nStringClashes = 0;
};
HandFigures CountHandFigures(const CSong& song);

// Consecutive onsets of stopped, fingered notes at most an eighth apart (across bar lines; an
// onset of open strings alone between them does not count) whose index finger, fret - finger + 1
// averaged over the onset, moves 5 frets or more: a shift no hand makes in time.
constexpr int kFastShiftGap = 36;    // ticks, an eighth
constexpr double kFastShiftFrets = 5.0;
struct ShiftFigures {
    int nOnsetPairs = 0;  // consecutive such onsets at most an eighth apart
    int nFastShifts = 0;
};
ShiftFigures CountFastShifts(const CSong& song);

}  // namespace Fingering
