// compile FILE: the song's MIDI track as hex, 32 bytes a line.
#include <cstdio>
#include <iostream>
#include <vector>

#include "document/MirvantaDoc.h"
#include "playback/MidiTrack.h"
#include "tools/ToolCommon.h"

namespace {

// A newline comes after every 32nd byte and after the last one, and a space after every other
// byte: 33 bytes print as a line of 32 and a line of 1. An empty track prints nothing.
void PrintHex(const BYTE* pBytes, size_t nLength)
{
    for (size_t i = 0; i < nLength; ++i)
        std::printf(i % 32 == 31 || i + 1 == nLength ? "%02X\n" : "%02X ", pBytes[i]);
}

}  // namespace

int CmdCompile(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    // The switch is removed before the count check, so it may stand before or after FILE.
    const bool bRulesOnly = TakeSwitch(args, "--rules-only");
    if (args.size() != 1) {
        std::cerr << "usage: mirvanta-tool compile FILE|--sample [--rules-only]\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    // --rules-only passes false here.
    doc.CompileSong(!bRulesOnly);
    const CMidiTrack* t = doc.Transport().Player().TrackAt(0);
    // Only the first m_nLength bytes of track 0 are printed.
    PrintHex(t->m_events.data(), t->m_nLength);
    return 0;
}
