// A song text (the form of the sample and of test fixtures), then compiled as Play compiles it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "document/MirvantaDoc.h"
#include "tests/fuzz/TrackCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMirvantaDoc doc;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LoadSongText(in, doc);  // a malformed text leaves a new song, which compiles as well
    CompileAndCheck(doc);
    return 0;
}
