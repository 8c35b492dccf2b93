// Compiles a song from its text form into the song-file bytes: songc SONG.txt OUT.bin
#include <fstream>
#include <iostream>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "song/SongFile.h"
#include "song/SongText.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: songc SONG.txt OUT.bin\n";
        return 2;
    }
    CSong song;
    int nTempo = kNewSongTempo;
    std::string error;
    if (!ReadSongTextFile(argv[1], song, nTempo, &error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    WriteSong(ar, song, nTempo);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(mem.Data().data()), static_cast<std::streamsize>(mem.Data().size()));
    return out ? 0 : 1;
}
