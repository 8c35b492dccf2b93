/*
 * Keeps, per song-wide note ordinal, which rule decided each note's string, fret and finger, in a
 * thread-local log that is active only while a Recording lives. Recording sizes the log and two
 * hint tables to the note count and snapshots every note's values. Each Decision, when it ends,
 * compares its measure's notes with that snapshot, credits every change to a pending hint or to
 * its own rule, and then snapshots again, so the next decision sees only its own changes.
 * CreditRepair and CreditUserValues then relabel what the repair pass and the user's fixed values
 * account for.
 */
#include "fingering/RuleRecorder.h"

#include "song/Song.h"

namespace Fingering {

// Null means recording is off, and every entry point then returns without work; being
// thread_local, runs on different threads keep separate logs.
thread_local ReasonLog* t_pReasonLog = nullptr;

namespace {

// Rule::None means the hint names no more precise rule, and nFrom -1 means no note was copied.
struct Hint {
    Rule rule = Rule::None;
    int nFrom = -1;
};
// Both tables are indexed by note ordinal and sized like the log, so the bounds check in ReasonOf
// also covers them.
struct Hints {
    std::vector<Hint> place;
    std::vector<Hint> finger;
};
thread_local Hints t_hints;

// Returns null for notes outside the log's range (for example an ordinal of -1), so such notes are
// never credited or hinted.
NoteReason* ReasonOf(const Note* n)
{
    ReasonLog* pLog = t_pReasonLog;
    if (!pLog || n->nOrdinal < 0 || n->nOrdinal >= static_cast<int>(pLog->size())) return nullptr;
    return &(*pLog)[n->nOrdinal];
}

template <class Visit>
void ForEachNote(const CSong& song, Visit&& visit)
{
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) visit(n);
}

// Compares the note's current string and fret with the last snapshot held in the log.
bool PlaceChanged(const Note* n, const NoteReason& r) { return n->nString != r.nString || n->nFret != r.nFret; }

// Song values fit the log's bytes: strings 0..5, frets 0..19, fingers 0..4, or -1.
void Remember(const Note* n, NoteReason& r)
{
    r.nString = static_cast<std::int8_t>(n->nString);
    r.nFret = static_cast<std::int8_t>(n->nFret);
    r.nFinger = static_cast<std::int8_t>(n->nFinger);
}

// A later hint overwrites an earlier one field by field: rule None keeps the stored rule, and a
// null pFrom keeps the stored note.
void SetHint(std::vector<Hint>& hints, const Note* n, Rule rule, const Note* pFrom)
{
    if (!ReasonOf(n)) return;
    Hint& h = hints[n->nOrdinal];
    if (rule != Rule::None) h.rule = rule;
    if (pFrom) h.nFrom = pFrom->nOrdinal;
}

// Clears the entry as it reads it, so a hint left by one decision cannot credit a later one.
Hint TakeHint(std::vector<Hint>& hints, int nOrdinal)
{
    const Hint h = hints[nOrdinal];
    hints[nOrdinal] = Hint();
    return h;
}

}  // namespace

// The pointer is set before the null check, so a null pLog also switches off any recording a
// previous Recording left on. assign discards the previous contents.
Recording::Recording(ReasonLog* pLog, const CSong& song)
{
    t_pReasonLog = pLog;
    if (!pLog) return;
    const size_t nNotes = static_cast<size_t>(song.CountAllNotes());
    pLog->assign(nNotes, NoteReason());
    t_hints.place.assign(nNotes, Hint());
    t_hints.finger.assign(nNotes, Hint());
    ForEachNote(song, [](const Note* n) {
        if (NoteReason* r = ReasonOf(n)) Remember(n, *r);
    });
}

// Only stops recording; the log's contents stay with the caller.
Recording::~Recording() { t_pReasonLog = nullptr; }

// The fault is found from the placements the rules left in the log, by comparing against each note
// of the same measure that sounds together with it, and the first failing pair wins. Notes with no
// failing pair take the completion pass's reason, or None.
void Recording::CreditRepair(const CSong& song, const std::vector<Completed>& completed)
{
    if (!t_pReasonLog) return;
    // The faults are judged on the rules' placements, still in the log, before any is overwritten.
    std::vector<const Note*> changed;
    ForEachNote(song, [&](const Note* n) {
        const NoteReason* r = ReasonOf(n);
        if (r && (PlaceChanged(n, *r) || n->nFinger != r->nFinger)) changed.push_back(n);
    });
    std::vector<HandFault> faults(changed.size(), HandFault::None);
    for (size_t i = 0; i < changed.size(); ++i) {
        const Note* n = changed[i];
        const NoteReason& r = *ReasonOf(n);
        const PositionCandidate mine{r.nFinger, r.nFret, r.nString};
        for (const Note* o = n->pMeasure->pFirstNote; o && faults[i] == HandFault::None; o = o->pNext)
            if (const NoteReason* q = ReasonOf(o); q && SoundTogether(n, o))
                faults[i] = PairFault(mine, PositionCandidate{q->nFinger, q->nFret, q->nString});
    }
    std::vector<HandFault> completedWhy(t_pReasonLog->size(), HandFault::None);
    for (const Completed& c : completed)
        if (c.nOrdinal >= 0 && c.nOrdinal < static_cast<int>(completedWhy.size())) completedWhy[c.nOrdinal] = c.why;
    for (size_t i = 0; i < changed.size(); ++i)
        if (faults[i] == HandFault::None) faults[i] = completedWhy[changed[i]->nOrdinal];
    for (size_t i = 0; i < changed.size(); ++i) {
        const Note* n = changed[i];
        NoteReason& r = *ReasonOf(n);
        // Place and finger are relabelled separately, so an unchanged finger keeps its rule's
        // credit, while repairFault is set on every changed note.
        if (PlaceChanged(n, r)) {
            r.place = Rule::Repair;
            r.nPlaceFrom = -1;
        }
        if (n->nFinger != r.nFinger) {
            r.finger = Rule::Repair;
            r.nFingerFrom = -1;
        }
        r.repairFault = faults[i];
        Remember(n, r);
    }
}

// The place counts as the user's when they fixed a string, or fixed finger 0 (an open string), and
// the note was placed. The snapshot is left as it is.
void Recording::CreditUserValues(const CSong& song)
{
    if (!t_pReasonLog) return;
    ForEachNote(song, [](const Note* n) {
        NoteReason* r = ReasonOf(n);
        if (!r) return;
        if ((n->nUserString != -1 || n->nUserFinger == 0) && n->nString != -1 && n->nFret != -1) {
            r->place = Rule::UserFixed;
            r->nPlaceFrom = -1;
        }
        if (n->nUserFinger != -1 && n->nFinger == n->nUserFinger) {
            r->finger = Rule::UserFixed;
            r->nFingerFrom = -1;
        }
    });
}

// Example: the place changed with a hint of (None, note 12) and the finger changed with no hint.
// The place gets m_rule from 12, and the finger, coming with the place, gets the same rule and 12.
void Decision::Credit()
{
    for (const Note* n = m_pMeasure->pFirstNote; n; n = n->pNext) {
        NoteReason* r = ReasonOf(n);
        if (!r) continue;
        const Hint place = TakeHint(t_hints.place, n->nOrdinal);
        const Hint finger = TakeHint(t_hints.finger, n->nOrdinal);
        const bool bPlaced = PlaceChanged(n, *r);
        if (bPlaced) {
            r->place = place.rule != Rule::None ? place.rule : m_rule;
            r->nPlaceFrom = place.nFrom;
        }
        if (n->nFinger != r->nFinger) {
            // A finger that came with the place (an open string's 0, a copied grip) has its reason.
            const bool bWithPlace = bPlaced && finger.rule == Rule::None;
            r->finger = finger.rule != Rule::None ? finger.rule : bWithPlace ? r->place : m_rule;
            r->nFingerFrom = finger.nFrom != -1 ? finger.nFrom : bWithPlace ? r->nPlaceFrom : -1;
        }
        Remember(n, *r);
    }
}

void HintPlace(const Note* pNote, Rule rule, const Note* pFrom)
{
    if (t_pReasonLog) SetHint(t_hints.place, pNote, rule, pFrom);
}

void HintFinger(const Note* pNote, Rule rule, const Note* pFrom)
{
    if (t_pReasonLog) SetHint(t_hints.finger, pNote, rule, pFrom);
}

}  // namespace Fingering
