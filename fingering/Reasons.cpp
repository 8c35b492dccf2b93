/*
 * Turns Rule values into short names and works out why the engine left a note without a place or a
 * finger. The names table is indexed by the enum's value. WhyUnplaced tests the possible causes in
 * a fixed order and reports the first that fits.
 */
#include "fingering/Reasons.h"

#include <iterator>

#include "fingering/Fretboard.h"

namespace Fingering {

namespace {

constexpr const char* kRuleNames[] = {
    "-",
    "user",
    "only-string",
    "open-fifth",
    "hand-position",
    "same-measure",
    "matching-run",
    "opening-figure",
    "repeated-note",
    "three-note-figure",
    "common-tone",
    "repeated-chord",
    "slur",
    "slide",
    "melodic-run",
    "high-fourth",
    "six-note-chord",
    "fingered-chord",
    "shifted-shape",
    "beside-fingered",
    "beside-stopped",
    "neighbour-frets",
    "chord-open-string",
    "chord-in-passage",
    "open-in-chord",
    "neighbour-onset",
    "chord-against-onset",
    "chord-shape",
    "same-note-earlier",
    "open-string",
    "first-string",
    "next-lower-string",
    "same-note-recent",
    "lone-note",
    "chord-fingers",
    "finger-from-stopped",
    "finger-neighbour",
    "same-finger-earlier",
    "free-finger",
    "repair",
};
// Adding a Rule without a name, or a name without a Rule, stops the build.
static_assert(std::size(kRuleNames) == static_cast<size_t>(Rule::Count), "one name per rule");

// True when some string reaches the pitch at a fret that fits accepts.
bool AnyString(const Note* n, const int* t, bool (*fits)(const Note*, int s, int f))
{
    for (int s = 0; s < kStrings; ++s)
        if (const int f = FretOnString(n->nPitch, s, t); f != -1 && fits(n, s, f)) return true;
    return false;
}

}  // namespace

const char* RuleName(Rule rule)
{
    const auto i = static_cast<size_t>(rule);
    return i < std::size(kRuleNames) ? kRuleNames[i] : "-";
}

Unplaced WhyUnplaced(const Note* n, const NoteReason& reason, const int* t)
{
    if (n->nString != -1 && n->nFret != -1) {
        if (n->nFinger != -1) return Unplaced::None;
        // A placed note without a finger is blamed on the repair only when its recorded finger
        // rule is Repair.
        return reason.finger == Rule::Repair ? Unplaced::NoHandForIt : Unplaced::NoFingerRule;
    }
    if (!AnyString(n, t, [](const Note*, int, int) { return true; })) return Unplaced::NoString;
    // nUserString counts strings from 1, hence the minus one.
    if (n->nUserString >= 1 && n->nUserString <= kStrings && FretOnString(n->nPitch, n->nUserString - 1, t) == -1)
        return Unplaced::FixedString;
    // A marked position reaches one fret below the first finger to the fourth finger, and the open strings.
    if (n->nPosition != -1 && !AnyString(n, t, [](const Note* x, int, int f) {
            // Example: position 5 accepts frets 4 to 9, and fret 0.
            return f == 0 || (f >= x->nPosition - 1 && f <= x->nPosition + 4);
        }))
        return Unplaced::OutOfPosition;
    if (!AnyString(n, t, [](const Note* x, int s, int) { return !StringHeld(x, s); })) return Unplaced::StringsHeld;
    return Unplaced::NoPlaceRule;
}

}  // namespace Fingering
