#pragma once
// Why each note went where it went: the rule that decided its string and fret and the rule that
// decided its finger, recorded while the engine runs when the caller asks for it
// (FingeringEngine::RunOptions::pReasons). Recording never changes the result.
#include <cstdint>
#include <vector>

#include "fingering/HandChecks.h"

namespace Fingering {

// One value per rule of the engine. The order is that of the names and sentences (Reasons.cpp,
// WhyText.cpp); new rules go before Count.
enum class Rule : std::uint8_t {
    None,
    UserFixed,
    OnlyString,
    OpenFifthString,
    HandPosition,
    IdenticalMeasure,
    MatchingRun,
    OpeningFigure,
    RepeatedNote,
    ThreeNoteFigure,
    CommonTone,
    RepeatedChord,
    SlurPartner,
    SlidePartner,
    MelodicRun,
    HighFourthFinger,
    SixNoteChord,
    FingeredChord,
    ShiftedShape,
    BesideFingered,
    BesideStopped,
    NeighbourFrets,
    ChordWithOpenString,
    ChordInPassage,
    OpenStringInChord,
    NeighbourOnset,
    ChordAgainstOnset,
    ChordShapeRecall,
    IdenticalEarlierNote,
    OpenString,
    FirstString,
    NextLowerString,
    IdenticalRecentNote,
    LoneNote,
    ChordFingering,
    FingerFromStopped,
    FingerFromNeighbour,
    IdenticalEarlierFinger,
    FreeFinger,
    Repair,
    Count
};

// A short stable name for tables and scripts ("open-string"); "-" for None.
const char* RuleName(Rule rule);

struct NoteReason {
    Rule place = Rule::None;   // decided the string and fret
    Rule finger = Rule::None;  // decided the finger
    int nPlaceFrom = -1;       // ordinal of the note whose place was copied, -1 none
    int nFingerFrom = -1;      // ordinal of the note whose finger was copied, -1 none
    // For a note the repair re-placed: the check the rules' placement failed (None: it moved with
    // a linked or repeated note that failed).
    HandFault repairFault = HandFault::None;
    // What the recorded rules left, to see what a later rule changes.
    std::int8_t nString = -1;
    std::int8_t nFret = -1;
    std::int8_t nFinger = -1;
};

// By note ordinal (the engine numbers the notes song-wide from 0). A type of its own so that
// headers can name it without this one.
struct ReasonLog : std::vector<NoteReason> {};

// Why a note is left without string or finger, worked out from the song as the engine left it.
enum class Unplaced : std::uint8_t {
    None,           // the note has a string, a fret and a finger
    NoString,       // no string reaches the pitch within the frets
    FixedString,    // the string the user fixed cannot sound the pitch
    OutOfPosition,  // the marked hand position reaches no place of the pitch
    StringsHeld,    // every string that can sound it is held by a note sounding with it
    NoPlaceRule,    // no rule found it a place
    NoHandForIt,    // the repair found no finger that the notes sounding with it leave free
    NoFingerRule,   // no rule gave it a finger
    Count
};
Unplaced WhyUnplaced(const Note* pNote, const NoteReason& reason, const int* pTuning);

}  // namespace Fingering
