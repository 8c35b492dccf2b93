// compile FILE: the song's MIDI track as hex, 32 bytes a line.
#include <cstdio>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"
#include "tools/ToolCommon.h"

int CmdCompile(const ToolArgs& args)
{
    if (args.size() != 1) {
        std::cerr << "usage: mirvanta-tool compile FILE\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    doc.CompileSong();
    const CMidiTrack* t = doc.m_pPlayer->TrackAt(0);
    for (unsigned i = 0; i < t->m_nLength; ++i)
        std::printf(i % 32 == 31 || i + 1 == t->m_nLength ? "%02X\n" : "%02X ", t->m_events[i]);
    return 0;
}
