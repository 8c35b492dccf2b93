// Reads a WAV recording into mono samples, or says clearly why it cannot.
#include "listening/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Format codes of the fmt chunk; an extensible header carries the real code in its subformat, read
// below.
constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;
// Limits ParseWav accepts; anything outside them is refused with a message naming the value.
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr int kMaxChannels = 32;

// Little-endian reads. The top byte is widened to 32 bits before its shift, so a byte of 0x80 or
// more does not shift into the sign of an int.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Stores the reason when the caller asked for one and returns false, so a failing parse ends in
// one statement.
bool Fail(std::string* pError, const std::string& why)
{
    if (pError) *pError = why;
    return false;
}

// Turns one stored sample into -1..1: integers are divided by their full scale, floats are
// clamped, and a NaN or infinite float becomes silence.
float Sample(const std::uint8_t* p, int nBits, bool bFloat)
{
    if (bFloat) {
        float f;
        std::memcpy(&f, p, sizeof f);
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (nBits) {
    case 8: return (p[0] - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    // The three bytes go into the top of a 32-bit word so the sample's sign lands in bit 31; bytes
    // 00 00 80, for example, give 0x80000000 and so -1.0.
    case 24: return static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (std::uint32_t{p[2]} << 24)) / 2147483648.0f;
    default: return static_cast<std::int32_t>(U32(p)) / 2147483648.0f;
    }
}

}  // namespace

bool ParseWav(const std::uint8_t* pData, std::size_t nSize, AudioClip& clip, std::string* pError)
{
    // Cleared first, so every failure leaves an empty clip with rate 0.
    clip = AudioClip{};
    if (nSize == 0) return Fail(pError, "the file is empty");
    if (nSize < 12 || std::memcmp(pData, "RIFF", 4) != 0 || std::memcmp(pData + 8, "WAVE", 4) != 0)
        return Fail(pError, "not a WAV file (no RIFF/WAVE header)");
    int nFormat = -1, nChannels = 0, nBits = 0;
    std::uint32_t nRate = 0;
    std::size_t pos = 12;
    // Walks the chunks from just after the RIFF header while a whole 8-byte chunk header fits. A
    // fmt chunk after the data is never seen, and of several fmt chunks before it the last one
    // counts.
    while (pos + 8 <= nSize) {
        const std::uint32_t nChunk = U32(pData + pos + 4);
        const std::uint8_t* pBody = pData + pos + 8;
        const std::size_t nAvail = nSize - pos - 8;
        if (std::memcmp(pData + pos, "fmt ", 4) == 0) {
            if (nChunk < 16 || nAvail < 16) return Fail(pError, "the format chunk is cut short");
            nFormat = U16(pBody);
            nChannels = U16(pBody + 2);
            nRate = U32(pBody + 4);
            nBits = U16(pBody + 14);
            // In an extensible header the first two bytes of the subformat, 24 bytes into the
            // body, hold the PCM or float code.
            if (nFormat == kFormatExtensible && nChunk >= 26 && nAvail >= 26) nFormat = U16(pBody + 24);
        } else if (std::memcmp(pData + pos, "data", 4) == 0) {
            if (nFormat < 0) return Fail(pError, "the data come before the format chunk");
            // Float is accepted only at 32 bits; 64-bit float fails with the unsupported-format
            // message.
            const bool bFloat = nFormat == kFormatFloat && nBits == 32;
            if (!bFloat && (nFormat != kFormatPcm || (nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)))
                return Fail(pError, "unsupported sample format " + std::to_string(nFormat) + " with " +
                                        std::to_string(nBits) + " bits (PCM 8/16/24/32 or float 32 only)");
            if (nChannels < 1 || nChannels > kMaxChannels)
                return Fail(pError, "unsupported channel count " + std::to_string(nChannels));
            if (nRate < kMinRate || nRate > kMaxRate)
                return Fail(pError, "unsupported sample rate " + std::to_string(nRate) + " Hz");
            const std::size_t nFrameBytes = static_cast<std::size_t>(nChannels) * (nBits / 8);
            // A data chunk longer than the file is read as far as the bytes go and marked
            // truncated rather than refused.
            const std::size_t nBytes = std::min<std::size_t>(nChunk, nAvail);
            clip.bTruncated = nBytes < nChunk;
            clip.nSampleRate = static_cast<int>(nRate);
            // A partial last frame is dropped: stereo 16-bit has 4-byte frames, so 10 bytes give 2
            // frames.
            const std::size_t nFrames = nBytes / nFrameBytes;
            clip.samples.resize(nFrames);
            for (std::size_t i = 0; i < nFrames; ++i) {
                float sum = 0;
                for (int c = 0; c < nChannels; ++c) sum += Sample(pBody + i * nFrameBytes + c * (nBits / 8), nBits, bFloat);
                // Channels are averaged, so a full-scale signal in one channel of two comes out at
                // half scale.
                clip.samples[i] = sum / nChannels;
            }
            return true;
        }
        // Chunks are padded to an even length.
        const std::size_t nSkip = 8 + static_cast<std::size_t>(nChunk) + (nChunk & 1);
        // A chunk that claims more bytes than remain ends the walk, which then fails with a
        // cut-short message.
        if (nSkip > nSize - pos) break;
        pos += nSkip;
    }
    // The message tells a file that never reached its fmt chunk apart from one that had a format
    // but no data.
    return Fail(pError, nFormat < 0 ? "the file is cut short before its format chunk"
                                    : "the file is cut short before its data chunk");
}

bool ReadWavFile(const std::string& path, AudioClip& clip, std::string* pError)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(pError, "cannot open " + path);
    // The whole file is read into memory before parsing.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!ParseWav(bytes.data(), bytes.size(), clip, pError)) {
        // Parse errors get the path in front; the open failure above already names it.
        if (pError) *pError = path + ": " + *pError;
        return false;
    }
    return true;
}

bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string* pError)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) return Fail(pError, "cannot write " + path);
    const auto nData = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto nRate = static_cast<std::uint32_t>(clip.nSampleRate);
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of WAVE, 24 of fmt chunk and 8 of
    // data header, then the two-byte samples.
    put32(36 + nData);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(kFormatPcm);
    put16(1);
    put32(nRate);
    // Byte rate and block align for one channel of two-byte samples.
    put32(nRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(nData);
    for (float s : clip.samples)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    // Only the final stream state is checked, so a failure at any earlier put is reported here.
    return out.good() ? true : Fail(pError, "cannot write " + path);
}
