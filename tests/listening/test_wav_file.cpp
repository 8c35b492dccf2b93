// The WAV reader: the forms a recording comes in, and the damaged ones refused with a reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "listening/WavFile.h"
#include "tests/TestFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends v as four little-endian bytes: 16 becomes 10 00 00 00.
void Put32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); }
void Put16(Bytes& b, std::uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); }
// Copies exactly four characters and no terminator.
void PutText(Bytes& b, const char* s) { b.insert(b.end(), s, s + 4); }

// A WAV file around the given sample bytes; nDataLength overrides the data chunk's stated length.
Bytes Wav(int nFormat, int nChannels, std::uint32_t nRate, int nBits, const Bytes& data, long nDataLength = -1)
{
    Bytes b;
    PutText(b, "RIFF");
    Put32(b, static_cast<std::uint32_t>(36 + data.size()));
    PutText(b, "WAVE");
    PutText(b, "LIST");  // a chunk the reader must step over
    Put32(b, 3);
    // The stated length is 3 but four bytes are written: an odd RIFF chunk carries a pad byte, so
    // the reader must round up to reach the fmt chunk.
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutText(b, "fmt ");
    // The layout is 12 bytes of RIFF header, 12 of LIST, and 24 of fmt ending at offset 48, then 8
    // of data header, with samples from offset 56.
    Put32(b, 16);
    Put16(b, static_cast<std::uint16_t>(nFormat));
    Put16(b, static_cast<std::uint16_t>(nChannels));
    Put32(b, nRate);
    // Byte rate and block align follow from the arguments: stereo 16-bit gives 4 bytes a frame.
    Put32(b, nRate * nChannels * nBits / 8);
    Put16(b, static_cast<std::uint16_t>(nChannels * nBits / 8));
    Put16(b, static_cast<std::uint16_t>(nBits));
    PutText(b, "data");
    // nDataLength lets a case state more data bytes than actually follow.
    Put32(b, static_cast<std::uint32_t>(nDataLength >= 0 ? nDataLength : static_cast<long>(data.size())));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavFile, ReadsEveryFormItTakes)
{
    struct Case {
        const char* why;
        Bytes bytes;
        int nRate;
        std::vector<float> samples;
        bool bTruncated;
    };
    // Expected values: 8-bit is (v - 128) / 128; 0x4000 is 16384 / 32768 = 0.5; 0x400000 in 24
    // bits is also 0.5; stereo frames (0.5, 0) and (-0.5, -0.5) average to 0.25 and -0.5; float
    // bytes 00 00 00 3F are 0.5.
    const Case cases[] = {
        {"8-bit is unsigned around 128", Wav(1, 1, 8000, 8, {128, 255, 0}), 8000, {0.0f, 127 / 128.0f, -1.0f}, false},
        {"16-bit signed", Wav(1, 1, 44100, 16, {0x00, 0x40, 0x00, 0xC0}), 44100, {0.5f, -0.5f}, false},
        {"24-bit signed", Wav(1, 1, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), 48000, {0.5f, -0.5f}, false},
        {"stereo at 96 kHz is averaged to mono", Wav(1, 2, 96000, 16, {0x00, 0x40, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0}),
         96000, {0.25f, -0.5f}, false},
        {"32-bit float", Wav(3, 1, 22050, 32, {0x00, 0x00, 0x00, 0x3F}), 22050, {0.5f}, false},
        {"data cut short: the whole frames there are", Wav(1, 1, 44100, 16, {0x00, 0x40, 0x00}, 8), 44100, {0.5f}, true},
    };
    // The cut-short case states 8 data bytes but holds 3, so one whole 16-bit frame is kept and
    // bTruncated is set.
    for (const Case& c : cases) {
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(ParseWav(c.bytes.data(), c.bytes.size(), clip, &error)) << c.why << ": " << error;
        EXPECT_EQ(clip.nSampleRate, c.nRate) << c.why;
        EXPECT_EQ(clip.bTruncated, c.bTruncated) << c.why;
        ASSERT_EQ(clip.samples.size(), c.samples.size()) << c.why;
        for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(clip.samples[i], c.samples[i], 1e-4) << c.why;
    }
}

TEST(WavFile, RefusesWhatIsNoRecordingWithItsReason)
{
    // good is a one-sample file. The two cut cases are its first 30 and 50 bytes, which by the
    // layout in Wav end inside the fmt chunk and inside the data chunk's header.
    const Bytes good = Wav(1, 1, 44100, 16, {0, 0});
    struct Case {
        const char* why;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"0 bytes", {}, "empty"},
        {"another kind of file", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1}, "not a WAV"},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 30), "cut short"},
        {"cut before the data", Bytes(good.begin(), good.begin() + 50), "before its data"},
        {"compressed samples", Wav(2, 1, 44100, 4, {0, 0}), "unsupported sample format"},
        {"12-bit samples", Wav(1, 1, 44100, 12, {0, 0}), "unsupported sample format"},
        {"no channels", Wav(1, 0, 44100, 16, {0, 0}), "channel count"},
        {"a rate no microphone has", Wav(1, 1, 1000, 16, {0, 0}), "sample rate"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string error;
        // Each refusal must return false and name its reason in the error text.
        EXPECT_FALSE(ParseWav(c.bytes.data(), c.bytes.size(), clip, &error)) << c.why;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.why << ": " << error;
    }
}

// Writes four samples, including the full-scale 1.0, and reads them back within 1e-4. It then
// checks that a missing path fails with cannot open.
TEST(WavFile, WritesWhatItReadsBack)
{
    const std::string path = (FreshTestFolder() / "clip.wav").string();
    AudioClip clip;
    clip.nSampleRate = 44100;
    clip.samples = {0.0f, 0.25f, -0.75f, 1.0f};
    ASSERT_TRUE(WriteWavFile(path, clip, nullptr));
    AudioClip back;
    std::string error;
    ASSERT_TRUE(ReadWavFile(path, back, &error)) << error;
    ASSERT_EQ(back.samples.size(), clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) EXPECT_NEAR(back.samples[i], clip.samples[i], 1e-4);
    EXPECT_FALSE(ReadWavFile(path + ".none", back, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
