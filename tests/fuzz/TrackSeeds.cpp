// The tracks the compiler makes of songs, as seeds for the track reader's fuzz target:
//   mirvanta_track_seeds OUTDIR SONG...   (song files or .txt song texts; OUTDIR/NAME.trk each)
#include <filesystem>
#include <fstream>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"
#include "tools/ToolCommon.h"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::cerr << "usage: mirvanta_track_seeds OUTDIR SONG...\n";
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    for (int i = 2; i < argc; ++i) {
        CMirvantaDoc doc;
        if (!LoadSongForTool(argv[i], doc)) return 1;
        doc.CompileSong();
        const std::vector<BYTE>& bytes = doc.Transport().Player().TrackAt(0)->m_events;
        std::ofstream out(dir / fs::path(argv[i]).filename().replace_extension(".trk"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return 1;
    }
    return 0;
}
