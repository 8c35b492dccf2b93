// mirvanta-tool finger: every note's string, fret and finger as the engine works them out, or with
// --check the hand-check figures of that fingering.
#include <cstdio>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
#include "fingering/HandChecks.h"
#include "fingering/RepairPass.h"
#include "tools/ToolCommon.h"

namespace {

// String number as a guitarist counts it (1..6), -1 when the note has none.
int StringNumber(const Note* n) { return n->nString == -1 ? -1 : n->nString + 1; }

void PrintText(const CMirvantaDoc& doc, int nResult)
{
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            std::printf("%d %d %d %d %d %d %d %d\n", m->nNumber, n->nOrdinal, n->nStart, n->nDuration, n->nPitch,
                        StringNumber(n), n->nFret, n->nFinger);
    std::printf("result %d\n", nResult);
}

void PrintJson(const CMirvantaDoc& doc, int nResult)
{
    std::printf("{\"result\": %d, \"notes\": [", nResult);
    const char* sep = "\n";
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            std::printf("%s  {\"measure\": %d, \"ordinal\": %d, \"start\": %d, \"duration\": %d, \"pitch\": %d, "
                        "\"string\": %d, \"fret\": %d, \"finger\": %d}",
                        sep, m->nNumber, n->nOrdinal, n->nStart, n->nDuration, n->nPitch, StringNumber(n), n->nFret,
                        n->nFinger);
            sep = ",\n";
        }
    std::printf("\n]}\n");
}

// The figures over every pair of notes of one measure that sound together (HandChecks.h), then
// what the repair did; with --rules-only the sets it would have to mend.
void PrintCheck(const CMirvantaDoc& doc, int nResult, const Fingering::RepairStats* pRepair)
{
    const Fingering::HandFigures fig = Fingering::CountHandFigures(doc);
    std::printf("pairs %d\n", fig.nPairs);
    std::printf("one finger on two frets %d\n", fig.nOneFingerTwoFrets);
    std::printf("stretch failures %d\n", fig.nStretch);
    std::printf("string clashes %d\n", fig.nStringClashes);
    if (!pRepair) {
        std::printf("failing sets %d (the repair did not run)\n", Fingering::CountFailingSets(doc));
        std::printf("result %d\n", nResult);
        return;
    }
    const Fingering::RepairStats& r = *pRepair;
    std::printf("notes changed by the repair %d\n", r.nChangedNotes);
    std::printf("notes left without finger by the repair %d\n", r.nUnfingeredNotes);
    std::printf("failing sets %d: repaired %d, playable only without fingers %d, unresolved %d\n", r.nFailingSets,
                r.nRepairedSets, r.nUnplayableSets, r.nUnresolvedSets);
    std::printf("sets failing as the user fixed them %d\n", r.nUserFixedSets);
    std::printf("result %d\n", nResult);
}

}  // namespace

int CmdFinger(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    const bool bJson = TakeSwitch(args, "--json");
    const bool bCheck = TakeSwitch(args, "--check");
    const bool bRulesOnly = TakeSwitch(args, "--rules-only");
    if (args.size() != 1 || (bJson && bCheck)) {
        std::cerr << "usage: mirvanta-tool finger FILE|--sample [--json | --check] [--rules-only]\n"
                     "  --check       the hand-check figures instead of the notes\n"
                     "  --rules-only  the rules' result, without the repair pass\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    Fingering::RepairStats repair;
    FingeringEngine::RunOptions options;
    options.bRepair = !bRulesOnly;
    options.pRepairStats = &repair;
    const int nResult = FingeringEngine::Run(&doc, options);
    if (bCheck) PrintCheck(doc, nResult, bRulesOnly ? nullptr : &repair);
    else if (bJson) PrintJson(doc, nResult);
    else PrintText(doc, nResult);
    return 0;
}
