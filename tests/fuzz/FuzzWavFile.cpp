// A WAV recording from outside, read and then checked against a few expected notes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "listening/ScoreCheck.h"
#include "listening/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AudioClip clip;
    if (!ParseWav(data, size, clip, nullptr)) return 0;
    // A second of sound is enough to reach every step of the check.
    clip.samples.resize(std::min<std::size_t>(clip.samples.size(), static_cast<std::size_t>(clip.nSampleRate)));
    const std::vector<ExpectedNote> notes = {{1, 0, 40, 0, 100}, {1, 1, 64, 0, 100}, {1, 2, 57, 150, 100}};
    CheckRecording(notes, clip);
    return 0;
}
