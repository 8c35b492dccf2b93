// The rendered WAV file: whole with a true header, or not written at all, and every failure said.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/mm/WavFile.h"
#include "tests/TestFolder.h"
#include "tests/platform/core/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRateHz = 44100;

// Reads the whole file as raw bytes. Binary mode keeps every byte as written. A file that cannot
// be opened reads as an empty string, which then fails the size check in ExpectWholeWav.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a little-endian 32-bit value from bytes at..at+3, taking the highest byte first. For
// example, bytes 0x2C 0x01 0x00 0x00 give 300. at() throws if the file is too short.
std::uint32_t LE32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// The file is a WAV file whose header states the bytes that follow it.
void ExpectWholeWav(const fs::path& p, std::uint32_t nDataBytes)
{
    const std::string bytes = Slurp(p);
    // The file is a 44-byte header followed by the samples. The RIFF size counts everything after
    // its own first 8 bytes, so 1000 data bytes mean a 1044-byte file whose field at offset 4
    // reads 1036.
    ASSERT_EQ(bytes.size(), 44u + nDataBytes);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(LE32(bytes, 4), 36 + nDataBytes);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(LE32(bytes, 40), nDataBytes);
}

class WavFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = FreshTestFolder();
        // Called once here so that a failure report left by an earlier test is not read by this
        // test's check.
        mm::TakeOutputFailure();
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
    const std::vector<short> m_frames = std::vector<short>(2 * 100, 7);  // 100 frames, 400 bytes
};

TEST_F(WavFile, TheRenderingStopsAtTheLargestSizeAHeaderCanStateAndSaysSo)
{
    const fs::path wav = m_dir / "long.wav";
    // The last argument caps the data at 1000 bytes. Three blocks of 400 would make 1200, so the
    // file stops at 1000 and its header states 1000.
    mm::WavWriter writer(wav.string(), kRateHz, 1000);
    std::string error;
    ASSERT_TRUE(writer.Open(&error)) << error;
    for (int i = 0; i < 3; ++i) writer.Append(m_frames.data(), 100);
    writer.Finish();
    ExpectWholeWav(wav, 1000);
    EXPECT_NE(mm::TakeOutputFailure().find("largest size"), std::string::npos);
}

TEST_F(WavFile, AFullDiskIsReportedAndLeavesTheOldFile)
{
    const fs::path wav = m_dir / "full.wav";
    std::ofstream(wav) << "old";
    // The size limit is set inside the child so it binds only that process. The lambda's return is
    // the child's status: 2 if Open fails, 3 if the report does not begin with "cannot write " and
    // the path.
    const int status = RunInChild([&] {
        LimitFileSize(1000);
        mm::WavWriter writer(wav.string(), kRateHz);
        std::string error;
        if (!writer.Open(&error)) return 2;
        for (int i = 0; i < 5; ++i) writer.Append(m_frames.data(), 100);
        writer.Finish();
        return mm::TakeOutputFailure().find("cannot write " + wav.string()) == 0 ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    // Five blocks of 400 bytes plus the header pass the 1000-byte limit. Even so, the old content
    // stays and no second file is left in the folder.
    EXPECT_EQ(Slurp(wav), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// A termination signal finishes the file first, then ends the program as the signal does.
TEST_F(WavFile, ARenderingEndedByASignalLeavesAWholeFile)
{
    const fs::path wav = m_dir / "ended.wav";
    // The child must end by the signal itself so that WIFSIGNALED and WTERMSIG can be checked on
    // its status.
    const pid_t pid = ::fork();
    if (pid == 0) {
        mm::WavWriter writer(wav.string(), kRateHz);
        std::string error;
        if (!writer.Open(&error)) ::_exit(2);
        writer.Append(m_frames.data(), 100);
        ::kill(::getpid(), SIGTERM);
        writer.Append(m_frames.data(), 100);
        ::_exit(3);  // not reached: the signal ends the child
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // 800 bytes are both blocks of 400. The block appended after the kill is in the file too, so
    // the child ends only after it is written.
    ExpectWholeWav(wav, 800);
}

}  // namespace
