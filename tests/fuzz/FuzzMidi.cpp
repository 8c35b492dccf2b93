// A Standard MIDI File listed and imported as the window imports it (the default tracks and every
// track at once), then compiled as Play compiles it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MidiFile.h"
#include "exchange/MidiImport.h"
#include "tests/fuzz/TrackCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SmfFile file;
    std::string error;
    if (!ReadSmf(bytes, file, error)) return 0;
    std::vector<int> all;
    for (const MidiTrackInfo& t : MidiTracksOf(file)) all.push_back(t.nNumber);
    for (const std::vector<int>& tracks : {std::vector<int>{}, all}) {
        CSong song;
        int nTempo = kNewSongTempo;
        ImportReport report;
        if (!ImportMidiBytes(bytes, "fuzz.mid", tracks, song, nTempo, report, error)) continue;
        report.Text();
        CMirvantaDoc doc;
        TakeImportedSong(doc, song, nTempo);
        CompileAndCheck(doc);
    }
    return 0;
}
