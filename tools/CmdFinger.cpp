// mirvanta-tool finger: every note's string, fret and finger as the engine works them out.
#include <cstdio>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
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

}  // namespace

int CmdFinger(const ToolArgs& args)
{
    const bool bJson = args.size() == 2 && args[1] == "--json";
    if (args.empty() || args.size() > 2 || (args.size() == 2 && !bJson)) {
        std::cerr << "usage: mirvanta-tool finger FILE|--sample [--json]\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    const int nResult = FingeringEngine::Run(&doc);
    if (bJson) PrintJson(doc, nResult);
    else PrintText(doc, nResult);
    return 0;
}
