// mirvanta-tool why: one note's story, why the engine put it on its string, fret and finger.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
#include "fingering/Reasons.h"
#include "fingering/WhyText.h"
#include "tools/ToolCommon.h"

namespace {

// Accepts only a whole decimal string from 0 to 1000000: "", "7a" and "-1" fail and leave n
// unchanged. The empty check is needed because strtol on "" leaves end at the terminator.
bool ParseNumber(const std::string& s, int& n)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0 || v > 1000000) return false;
    n = static_cast<int>(v);
    return true;
}

}  // namespace

int CmdWhy(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    // The switch is removed before the count check, so it may stand anywhere among the arguments.
    const bool bRulesOnly = TakeSwitch(args, "--rules-only");
    int nMeasure = 0;
    int nOrdinal = 0;
    if (args.size() != 3 || !ParseNumber(args[1], nMeasure) || !ParseNumber(args[2], nOrdinal)) {
        std::cerr << "usage: mirvanta-tool why FILE|--sample MEASURE ORDINAL [--rules-only]\n"
                     "  MEASURE and ORDINAL as `mirvanta-tool finger` prints them\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    Fingering::ReasonLog reasons;
    FingeringEngine::RunOptions options;
    options.bRepair = !bRulesOnly;
    options.pReasons = &reasons;
    // With pReasons set, Run fills the log with one entry per note, indexed by the same ordinal
    // FindNoteInSong takes.
    FingeringEngine::Run(&doc, options);
    // The note is looked up by ordinal alone; the measure given must then match the one that note
    // belongs to, and the ordinal must be within the log before it is indexed.
    const Note* n = Fingering::FindNoteInSong(doc, nOrdinal);
    if (!n || n->pMeasure->nNumber != nMeasure || nOrdinal >= static_cast<int>(reasons.size())) {
        std::cerr << "mirvanta-tool: measure " << nMeasure << " has no note " << nOrdinal << "\n";
        return 1;
    }
    std::printf("measure %d, note %d, pitch %d\n%s", nMeasure, nOrdinal, n->nPitch,
                Fingering::NoteStory(doc, n, reasons[nOrdinal]).c_str());
    return 0;
}
