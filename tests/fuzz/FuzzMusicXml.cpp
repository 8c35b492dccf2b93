// A MusicXML score (plain or .mxl bytes) imported as the window imports it, then compiled as Play
// compiles it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MusicXmlImport.h"
#include "tests/fuzz/TrackCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSong song;
    int nTempo = kNewSongTempo;
    ImportReport report;
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!ImportMusicXmlBytes(bytes, "fuzz.musicxml", ImportOptions{}, song, nTempo, report, error)) return 0;
    report.Text();
    CMirvantaDoc doc;
    TakeImportedSong(doc, song, nTempo);
    CompileAndCheck(doc);
    return 0;
}
