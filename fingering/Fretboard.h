#pragma once
// The fingering engine's shared vocabulary: pitches on the fingerboard, the working records that
// rules collect candidate positions in, the collectors of surrounding notes, and the hand-shape test.
#include "song/LinkState.h"
#include "song/NoteTime.h"
#include "song/Song.h"

namespace Fingering {

constexpr int kStrings = 6;
constexpr int kMaxFret = 19;            // frets 0..19, 0 = open string
constexpr int kMaxNotesPerMeasure = 200;  // every stage stops scanning a measure here
constexpr int kChordCapacity = 6;       // collectors of simultaneous notes
constexpr int kSpanCapacity = 30;       // collectors of notes spread in time

// One way of playing a note.
struct PositionCandidate {
    int nFinger;  // -1, 0..4
    int nFret;    // -1, 0..19
    int nString;  // -1, 0..5
};

// A collected note and the ways it can be played.
struct NoteCandidates {
    int nOrdinal;
    int nPitch;
    int nRequestedFinger;  // -1 if none
    int count;             // valid entries of positions
    PositionCandidate positions[kStrings];
};

template <int kCapacity>
struct NoteSet {
    int count = 0;
    NoteCandidates items[kCapacity];
};
using ChordSet = NoteSet<kChordCapacity>;
using SpanSet = NoteSet<kSpanCapacity>;

// Which notes a collector accepts.
enum NoteFilter {
    kAny = 0,
    kUserFingerAndString = 1,
    kUserStringOrOpen = 2,
    kFingeredAndPlaced = 3,
    kPlaced = 4,
    kStopped = 5,        // placed, fingered, finger not 0
    kFingered = 6,
    kPlacedNotOpen = 7,  // placed, finger not 0 (may be -1)
    kUnfingeredOffIndexOne = 8,  // nString != 1 (the value one) and no finger
    kFingerAtLeastOne = 9,
};

using Tuning = const int*;  // six open-string pitches, index 0 = first string

// Pitch arithmetic.
int FretOnString(int nPitch, int nString, Tuning tuning);
int OpenStringOf(int nPitch, Tuning tuning);

// While it lives (one engine run: the song prepared, no length changing), each measure's longest
// note bounds how far back the collectors look for notes still sounding.
class SoundingReach {
public:
    explicit SoundingReach(const CSong& song);
    ~SoundingReach();
    SoundingReach(const SoundingReach&) = delete;
    SoundingReach& operator=(const SoundingReach&) = delete;
};

bool Accepts(const Note* pNote, NoteFilter filter);

// Collectors: fill the set and return its count; a full chord set meeting a seventh note
// returns -1 and is left empty.
int CollectSimultaneous(const Note* pNote, NoteFilter filter, bool bIncludeSelf, ChordSet& set);
int CollectChord(const Note* pNote, NoteFilter filter, bool bIncludeSelf, ChordSet& set);
int CollectOnset(const Measure* pMeasure, int nTime, NoteFilter filter, ChordSet& set);
int CollectAdjacentOnset(const Measure* pMeasure, int nTime, bool bForward, NoteFilter filter, ChordSet& set);
// The same two reached from a note of the onset: its neighbours in the measure's onset order, not
// a scan of the measure.
int CollectOnsetOf(const Note* pOnsetNote, NoteFilter filter, ChordSet& set);
int CollectAdjacentOnsetOf(const Note* pOnsetNote, bool bForward, NoteFilter filter, ChordSet& set);
int CollectDuring(const Note* pNote, NoteFilter filter, bool bIncludeSelf, bool bToNextOnset, SpanSet& set);
int CollectHeldOver(const Note* pNote, NoteFilter filter, SpanSet& set);

// The notes sounding with a note, or those starting while it sounds (no onset limit), in one set.
enum class Neighbourhood { Simultaneous, During };
int CollectNeighbours(const Note* pNote, NoteFilter filter, Neighbourhood where, SpanSet& set);

// The note behind a collected entry.
inline Note* NoteOf(const Note* pNear, const NoteCandidates& entry) { return FindNoteNear(pNear, entry.nOrdinal); }

// Fills request.count and positions; pExcludeFor (may be null) keeps the strings its neighbours use.
bool EnumeratePositions(NoteCandidates& request, Tuning tuning, const Note* pExcludeFor);
// A request for a note's pitch and current finger.
NoteCandidates RequestFor(const Note* pNote);

// 0 when one hand can hold the placements, else a code 1..6.
int CheckHandShape(const PositionCandidate* pPlacements, int n, bool bStrict);
int FretSpan(const PositionCandidate* pPlacements, int n);
bool HasStringClash(const PositionCandidate* pPlacements, int n);

// True when a placed note sounding with the note, or starting while it sounds, is on the string:
// one string cannot sound two notes at once.
bool StringHeld(const Note* pNote, int nString);

// Finger 0 plays fret 0 and fingers 1..4 the frets above it; a note without a fret (-1) may take a
// stopping finger, not 0, which only placing it on an open string gives. Finger -1 fits anything.
bool FingerFitsFret(int nFinger, int nFret);

// Every rule places through here. It puts a note on a string and fret, unless the string is held
// (a note keeps its own string) or the note's finger cannot play the fret; false when refused.
// An open string without a finger takes finger 0.
bool PlaceNote(Note* pNote, int nString, int nFret);
// Gives a note another note's finger, unless it cannot play the note's fret.
bool GiveFinger(Note* pNote, int nFinger);
// Gives an unplaced note another note's string, fret and finger as they are, under both tests.
bool TakePlayed(Note* pNote, const Note* pFrom);

}  // namespace Fingering
