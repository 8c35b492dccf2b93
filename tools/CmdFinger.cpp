// mirvanta-tool finger: every note's string, fret and finger as the engine works them out, with
// --why the rules that decided them, or with --check the hand-check figures of that fingering.
#include <cstdio>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
#include "fingering/HandChecks.h"
#include "fingering/Reasons.h"
#include "fingering/WhyText.h"
#include "fingering/RepairPass.h"
#include "tools/ToolCommon.h"

namespace {

// String number as a guitarist counts it (1..6), -1 when the note has none.
int StringNumber(const Note* n) { return n->nString == -1 ? -1 : n->nString + 1; }

using Fingering::ReasonLog;
using Fingering::RuleName;

// The note's ordinal indexes the log. An ordinal of -1, or one beyond the log, for example when
// the log is empty without --why, gets the shared default reason.
const Fingering::NoteReason& ReasonFor(const ReasonLog& log, const Note* n)
{
    static const Fingering::NoteReason kNone;
    return n->nOrdinal >= 0 && n->nOrdinal < static_cast<int>(log.size()) ? log[n->nOrdinal] : kNone;
}

// The measure of the note a place was copied from, or -1.
int MeasureOf(const CMirvantaDoc& doc, int nOrdinal)
{
    // -1 when no note in the song has that ordinal.
    const Note* n = Fingering::FindNoteInSong(doc, nOrdinal);
    return n ? n->pMeasure->nNumber : -1;
}

// pLog given (--why): the place rule, the finger rule and, for a copied place, where it came from.
void PrintText(const CMirvantaDoc& doc, int nResult, const ReasonLog* pLog)
{
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            // A row holds measure, ordinal, start, duration, pitch, string (1..6 or -1), fret and
            // finger; --why adds the two rule names and, for a copied place, the source measure
            // and ordinal.
            std::printf("%d %d %d %d %d %d %d %d", m->nNumber, n->nOrdinal, n->nStart, n->nDuration, n->nPitch,
                        StringNumber(n), n->nFret, n->nFinger);
            if (pLog) {
                const Fingering::NoteReason& r = ReasonFor(*pLog, n);
                std::printf(" %s %s", RuleName(r.place), RuleName(r.finger));
                if (r.nPlaceFrom != -1) std::printf(" %d %d", MeasureOf(doc, r.nPlaceFrom), r.nPlaceFrom);
            }
            std::printf("\n");
        }
    std::printf("result %d\n", nResult);
}

void PrintJson(const CMirvantaDoc& doc, int nResult, const ReasonLog* pLog)
{
    std::printf("{\"result\": %d, \"notes\": [", nResult);
    // The first record is preceded only by a newline and the later ones by a comma and a newline,
    // so the array has no trailing comma.
    const char* sep = "\n";
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            std::printf("%s  {\"measure\": %d, \"ordinal\": %d, \"start\": %d, \"duration\": %d, \"pitch\": %d, "
                        "\"string\": %d, \"fret\": %d, \"finger\": %d",
                        sep, m->nNumber, n->nOrdinal, n->nStart, n->nDuration, n->nPitch, StringNumber(n), n->nFret,
                        n->nFinger);
            if (pLog) {
                const Fingering::NoteReason& r = ReasonFor(*pLog, n);
                std::printf(", \"place_rule\": \"%s\", \"finger_rule\": \"%s\"", RuleName(r.place), RuleName(r.finger));
                if (r.nPlaceFrom != -1)
                    std::printf(", \"from_measure\": %d, \"from_ordinal\": %d", MeasureOf(doc, r.nPlaceFrom), r.nPlaceFrom);
            }
            std::printf("}");
            sep = ",\n";
        }
    std::printf("\n]}\n");
}

// How many notes each rule decided (place, finger), the user's values among them, and how many
// notes stayed without string or finger: for judging a rule change over many songs.
void PrintSummary(const CMirvantaDoc& doc, int nResult, const ReasonLog& log)
{
    using Fingering::Rule;
    // Both arrays are indexed by the Rule value, one slot for each rule.
    constexpr auto kRules = static_cast<size_t>(Rule::Count);
    int nPlaces[kRules] = {};
    int nFingers[kRules] = {};
    int nUnplaced = 0;
    int nUnfingered = 0;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            const Fingering::NoteReason& r = ReasonFor(log, n);
            // A note lacking a string or a fret counts as unplaced and in neither rule column.
            if (n->nString == -1 || n->nFret == -1) {
                ++nUnplaced;
                continue;
            }
            ++nPlaces[static_cast<size_t>(r.place)];
            // A placed note with no finger is counted apart; otherwise it counts under its finger
            // rule.
            if (n->nFinger == -1) ++nUnfingered;
            else ++nFingers[static_cast<size_t>(r.finger)];
        }
    std::printf("rule place finger\n");
    // Index 0 is never printed, and a rule with zero in both columns is left out.
    for (size_t i = 1; i < kRules; ++i)
        if (nPlaces[i] || nFingers[i]) std::printf("%s %d %d\n", RuleName(static_cast<Rule>(i)), nPlaces[i], nFingers[i]);
    std::printf("unplaced %d\n", nUnplaced);
    std::printf("placed without finger %d\n", nUnfingered);
    std::printf("result %d\n", nResult);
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
    const Fingering::ShiftFigures shifts = Fingering::CountFastShifts(doc);
    std::printf("fast shifts %d of %d onset pairs\n", shifts.nFastShifts, shifts.nOnsetPairs);
    // Without repair stats (--rules-only), the failing sets are counted from the document as the
    // rules left it.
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
    const bool bWhy = TakeSwitch(args, "--why");
    const bool bSummary = TakeSwitch(args, "--summary");
    // --json and --check exclude each other, --why and --check exclude each other, and --summary
    // needs --why without --json: "--why --summary" is accepted, "--summary" alone prints the
    // usage.
    if (args.size() != 1 || (bJson && bCheck) || (bWhy && bCheck) || (bSummary && (!bWhy || bJson))) {
        std::cerr << "usage: mirvanta-tool finger FILE|--sample [--json | --check] [--why [--summary]] [--rules-only]\n"
                     "  --check       the hand-check figures instead of the notes\n"
                     "  --why         the rules that placed and fingered each note (and a copied note's\n"
                     "                measure and ordinal); --summary: how many notes each rule decided\n"
                     "  --rules-only  the rules' result, without the repair pass\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    Fingering::RepairStats repair;
    Fingering::ReasonLog reasons;
    FingeringEngine::RunOptions options;
    // Repair stats are always collected, but the reasons only with --why.
    options.bRepair = !bRulesOnly;
    options.pRepairStats = &repair;
    if (bWhy) options.pReasons = &reasons;
    const int nResult = FingeringEngine::Run(&doc, options);
    // Without --why the printers get no log and leave out the rule columns.
    const ReasonLog* pLog = bWhy ? &reasons : nullptr;
    // --check wins over --summary, which wins over --json. The engine's result is printed, but the
    // exit code stays 0.
    if (bCheck) PrintCheck(doc, nResult, bRulesOnly ? nullptr : &repair);
    else if (bSummary) PrintSummary(doc, nResult, reasons);
    else if (bJson) PrintJson(doc, nResult, pLog);
    else PrintText(doc, nResult, pLog);
    return 0;
}
