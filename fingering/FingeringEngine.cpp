#include "fingering/FingeringEngine.h"

#include "song/Song.h"
#include "fingering/FingerRules.h"
#include "fingering/MeasureStages.h"
#include "fingering/NeighbourRules.h"
#include "fingering/NoteProcedure.h"
#include "fingering/RepairPass.h"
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
        if (IsSlideContinuation(n)) return;
        rule(n);
    }
}

void FingerSweeps(Measure* m)
{
    Sweep(m, true, ChordFingering);
    Sweep(m, true, [](Note* n) { FingerFromStopped(n, Neighbourhood::Simultaneous); });
    Sweep(m, false, [](Note* n) { FingerFromStopped(n, Neighbourhood::During); });
    Sweep(m, false, IdenticalNoteAtPreviousOnsets);
    Sweep(m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::PreviousNote); });
    Sweep(m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::NextNote); });
    Sweep(m, false, ChordShapeRecall);
    Sweep(m, false, IdenticalEarlierFinger);
    Sweep(m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::PreviousTwoOnsets); });
    Sweep(m, false, [](Note* n) { FingerFromNeighbour(n, FingerSource::NextTwoOnsets); });
}

void RunStages(Measure* m, Tuning t)
{
    InitialPlacement(m, t);
    HandPositionPlacement(m, t);
    CopyIdenticalMeasure(m);
    CopyMatchingRuns(m);
    CopyOpeningFigures(m);
    CopyRepeatedNotes(m);
    CopyThreeNoteFigures(m);
    CopyCommonTones(m);
    CopyRepeatedChords(m);
    int nSeen = 0;
    for (Note* n = m->pFirstNote; n && nSeen < kMaxNotesPerMeasure; n = n->pNext, ++nSeen) PlaceAndFingerNote(n, t);
    FingerSweeps(m);
}

// Reading: the final pass keeps the 200-note limit of every scan of a measure.
void FinalPass(CSong* pSong, Tuning t)
{
    for (Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) {
        int nSeen = 0;
        for (Note* n = m->pFirstNote; n && nSeen < kMaxNotesPerMeasure; n = n->pNext, ++nSeen) {
            PropagateLinks(n, t);
            LoneNotePlacement(n, t);
            FreeFingerChoice(n);
        }
    }
}

}  // namespace

int Run(CSong* pSong, const RunOptions& options)
{
    const Tuning t = pSong->m_nTuning;
    PrepareSong(pSong);
    for (int nPass = 0; nPass < kPasses; ++nPass) {
        int nMeasures = 0;
        for (Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) {
            // The run ends at once, without the final pass.
            if (++nMeasures > kMaxMeasures) return 2;
            RunStages(m, t);
        }
    }
    FinalPass(pSong, t);
    if (options.bRepair) RepairSong(pSong, options.pRepairStats);
    bool bOpen = false;
    for (const Measure* m = pSong->m_pFirstMeasure; m && !bOpen; m = m->pNext)
        for (const Note* n = m->pFirstNote; n && !bOpen; n = n->pNext) bOpen = n->nString == -1 || n->nFinger == -1;
    return bOpen ? 1 : 0;
}

}  // namespace FingeringEngine
