// render FILE OUT.wav: the song through FluidSynth into a WAV file, on the virtual clock.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "tools/ToolCommon.h"
#include "tools/ToolPlayback.h"

// Takes exactly FILE and OUT.wav. The wall time starts after loading, so it covers playback alone;
// the song time comes from the virtual clock. For example, 60000 ms of music rendered in 2000 ms
// prints 60.000 s in 2.000 s, 30.0x.
int CmdRender(const ToolArgs& args)
{
    if (args.size() != 2) {
        std::cerr << "usage: mirvanta-tool render FILE OUT.wav\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    PlaybackOptions options;
    options.strOutput = "wav:" + args[1];
    options.bVirtualClock = true;
    const PlaybackResult r = PlaySongToEnd(doc, options);
    if (r.nStatus != 0) return r.nStatus;
    const double dWallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "rendered %.3f s of music in %.3f s (%.1fx real time)\n", r.dSongMs / 1000, dWallMs / 1000,
                 r.dSongMs / dWallMs);
    return 0;
}
