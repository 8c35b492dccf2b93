// play FILE: the song in real time on the chosen output, with the measure playing shown.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "document/MirvantaDoc.h"
#include "platform/core/FileSave.h"
#include "platform/mm/Clock.h"
#include "tools/ToolCommon.h"
#include "tools/ToolPlayback.h"

namespace {
constexpr std::size_t kMaxTimerSamples = 2'000'000;  // over half an hour of 1 ms ticks
}

int CmdPlay(const ToolArgs& args)
{
    PlaybackOptions options;
    std::string strFile, strTimerLog;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--midi-out" && i + 1 < args.size())
            options.strOutput = args[++i];
        else if (args[i] == "--timer-log" && i + 1 < args.size())
            strTimerLog = args[++i];
        else if (args[i] == "--virtual-clock")
            options.bVirtualClock = true;
        else if (strFile.empty())
            strFile = args[i];
        else
            strFile.clear();
    }
    if (strFile.empty()) {
        std::cerr << "usage: mirvanta-tool play FILE [--midi-out SPEC] [--virtual-clock] [--timer-log PATH]\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(strFile, doc)) return 1;
    const int nMeasures = doc.CountMeasures();
    options.onMeasure = [nMeasures](int n) { std::fprintf(stderr, "\rmeasure %d/%d ", n, nMeasures); };
    if (!strTimerLog.empty()) mm::KeepTimerSamples(kMaxTimerSamples);
    const PlaybackResult r = PlaySongToEnd(doc, options);
    if (r.nStatus != 0) return r.nStatus;
    std::fprintf(stderr, "\nplayed %.3f s\n", r.dSongMs / 1000);
    if (!strTimerLog.empty()) {
        // When the player started, then every timer callback's deadline and start, all on the
        // clock of the output's time stamps.
        std::ostringstream log;
        log.setf(std::ios::fixed);
        log.precision(3);
        log << "start " << r.dStartMs << '\n';
        for (const mm::TimerSample& s : mm::TimerSamples()) log << s.dDeadlineMs << ' ' << s.dStartMs << '\n';
        std::string why;
        if (!SaveFileContents(strTimerLog, log.str(), &why)) {
            std::fprintf(stderr, "mirvanta-tool: cannot write %s (%s)\n", strTimerLog.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
