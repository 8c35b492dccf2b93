/*
 * Run prepares the song, then runs every measure's rule stages in two passes, then a final pass
 * over every note, then optionally the repair and completion passes. It returns whether any note
 * is still without a string or finger. A measure's stages first place notes, through the copying
 * stages and then the per-note procedure, and then run the finger sweeps. Each rule is wrapped in
 * Decide under its Rule tag. SoundingReach and Recording live for the whole run, and one
 * EarlierNotes lives for each measure's stages.
 */
#include "fingering/FingeringEngine.h"

#include "song/Song.h"
#include "fingering/CompletionPass.h"
#include "fingering/EarlierNotes.h"
#include "fingering/FingerRules.h"
#include "fingering/MeasureStages.h"
#include "fingering/NeighbourRules.h"
#include "fingering/NoteProcedure.h"
#include "fingering/RepairPass.h"
#include "fingering/RuleRecorder.h"
#include "fingering/SongPreparation.h"

namespace FingeringEngine {

namespace {

using namespace Fingering;

constexpr int kMaxMeasures = 200;
constexpr int kPasses = 2;

// Applies a rule to the measure's notes in order (or from the last), stopping at a slide continuation.
template <class Rule>
void Sweep(Measure* m, bool bBackward, Rule&& rule)
{
    int nSeen = 0;
    for (Note* n = bBackward ? m->pLastNote : m->pFirstNote; n && nSeen < kMaxNotesPerMeasure;
         n = bBackward ? n->pPrev : n->pNext, ++nSeen) {
        // This returns rather than skipping, so the rule touches no notes past the slide
        // continuation in the sweep's direction.
        if (IsSlideContinuation(n)) return;
        rule(n);
    }
}

// A sweep is one rule over the measure.
template <class Body>
void SweepAs(Fingering::Rule decider, Measure* m, bool bBackward, Body&& rule)
{
    Decide(decider, m, [&] { Sweep(m, bBackward, rule); });
}

void FingerSweeps(Measure* m)
{
    using R = Fingering::Rule;
    // ChordFingering and the Simultaneous FingerFromStopped sweep start from the last note, while
    // every other sweep goes forward. Each shown rule returns at once for a note that already has
    // a finger, so an earlier sweep's choice is never overwritten by a later one.
    SweepAs(R::ChordFingering, m, true, ChordFingering);
    SweepAs(R::FingerFromStopped, m, true, [](Note* n) { FingerFromStopped(n, Neighbourhood::Simultaneous); });
    SweepAs(R::FingerFromStopped, m, false, [](Note* n) { FingerFromStopped(n, Neighbourhood::During); });
    SweepAs(R::IdenticalRecentNote, m, false, IdenticalNoteAtPreviousOnsets);
    SweepAs(R::FingerFromNeighbour, m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::PreviousNote); });
    SweepAs(R::FingerFromNeighbour, m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::NextNote); });
    SweepAs(R::ChordShapeRecall, m, false, ChordShapeRecall);
    SweepAs(R::IdenticalEarlierFinger, m, false, IdenticalEarlierFinger);
    SweepAs(R::FingerFromNeighbour, m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::PreviousTwoOnsets); });
    SweepAs(R::FingerFromNeighbour, m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::NextTwoOnsets); });
}

void RunStages(Measure* m, Tuning t)
{
    using R = Fingering::Rule;
    // Lives until RunStages returns, so every FindSamePitchBefore made during this measure's
    // stages follows its links.
    EarlierNotes earlier(m);
    Decide(R::OnlyString, m, [&] { InitialPlacement(m, t); });
    Decide(R::HandPosition, m, [&] { HandPositionPlacement(m, t); });
    Decide(R::IdenticalMeasure, m, [&] { CopyIdenticalMeasure(m); });
    Decide(R::MatchingRun, m, [&] { CopyMatchingRuns(m); });
    Decide(R::OpeningFigure, m, [&] { CopyOpeningFigures(m); });
    Decide(R::RepeatedNote, m, [&] { CopyRepeatedNotes(m); });
    Decide(R::ThreeNoteFigure, m, [&] { CopyThreeNoteFigures(m); });
    Decide(R::CommonTone, m, [&] { CopyCommonTones(m); });
    Decide(R::RepeatedChord, m, [&] { CopyRepeatedChords(m); });
    int nSeen = 0;
    // Every note of the measure, up to kMaxNotesPerMeasure, goes through the per-note procedure
    // between the placement stages and the finger sweeps.
    for (Note* n = m->pFirstNote; n && nSeen < kMaxNotesPerMeasure; n = n->pNext, ++nSeen) PlaceAndFingerNote(n, t);
    FingerSweeps(m);
}

// Reading: the final pass keeps the 200-note limit of every scan of a measure.
void FinalPass(CSong* pSong, Tuning t)
{
    for (Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) {
        int nSeen = 0;
        for (Note* n = m->pFirstNote; n && nSeen < kMaxNotesPerMeasure; n = n->pNext, ++nSeen) {
            Decide(Rule::SlurPartner, m, [&] { PropagateLinks(n, t); });
            Decide(Rule::LoneNote, m, [&] { LoneNotePlacement(n, t); });
            Decide(Rule::FreeFinger, m, [&] { FreeFingerChoice(n); });
        }
    }
}

}  // namespace

int Run(CSong* pSong, const RunOptions& options)
{
    const Tuning t = pSong->m_nTuning;
    PrepareSong(pSong);
    const SoundingReach reach(*pSong);
    Recording recording(options.pReasons, *pSong);
    // The second pass repeats the same stages with the first pass's strings and fingers already
    // set, so rules that read other notes see what pass one decided.
    for (int nPass = 0; nPass < kPasses; ++nPass) {
        int nMeasures = 0;
        for (Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) {
            // The run ends at once, without the final pass.
            if (++nMeasures > kMaxMeasures) return 2;
            RunStages(m, t);
        }
    }
    // The final pass runs once per note, after both passes, covering slur partners, lone notes and
    // any free finger.
    FinalPass(pSong, t);
    if (options.bRepair) {
        RepairSong(pSong, options.pRepairStats);
        // CompleteFingering runs only after RepairSong, and the notes it changes are handed to the
        // recording.
        recording.CreditRepair(*pSong, CompleteFingering(pSong));
    }
    recording.CreditUserValues(*pSong);
    bool bOpen = false;
    // This scans every note with no per-measure cap and stops at the first note lacking a string
    // or a finger.
    for (const Measure* m = pSong->m_pFirstMeasure; m && !bOpen; m = m->pNext)
        for (const Note* n = m->pFirstNote; n && !bOpen; n = n->pNext) bOpen = n->nString == -1 || n->nFinger == -1;
    return bOpen ? 1 : 0;
}

}  // namespace FingeringEngine
