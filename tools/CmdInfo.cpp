// mirvanta-tool info: the song's header values and its measures.
#include <cstdio>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "tools/ToolCommon.h"

int CmdInfo(const ToolArgs& args)
{
    if (args.size() != 1) {
        std::cerr << "usage: mirvanta-tool info FILE|--sample\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    // The first six tuning entries are printed.
    const int* t = doc.m_nTuning;
    std::printf("tuning %d %d %d %d %d %d\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    // The octave comes from the global g_nOctaveShift rather than from the document.
    std::printf("tempo %d\nprogram %d\noctave %d\ncapo %d\n", doc.Tempo(), doc.m_nProgram,
                g_nOctaveShift.load(), doc.m_nCapo);
    std::printf("measures %d\nnotes %d\n", doc.CountMeasures(), doc.CountAllNotes());
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
        // The sign of nKeyType picks sharps, flats or none; nKeyCount is printed beside it.
        const char* kind = m->nKeyType > 0 ? "sharps" : m->nKeyType < 0 ? "flats" : "none";
        std::printf("measure %d time %d/%d key %d %s notes %d\n", m->nNumber, m->nBeats, m->nBeatUnit,
                    m->nKeyCount, kind, CountNotes(m));
    }
    return 0;
}
