// The outputs behind midiOutOpen: the record log, the WAV renderer, and failing cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mm/Clock.h"
#include "platform/mm/MMSystem.h"
#include "platform/mm/MidiOutput.h"

namespace {

// The name is appended directly, because gtest's TempDir ends in a separator.
std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // An unopenable file yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sum of the sample magnitudes of a 16-bit WAV file.
long long Energy(const std::vector<unsigned char>& bytes)
{
    long long energy = 0;
    // Skips the 44-byte canonical WAV header and reads little-endian signed 16-bit samples; i + 1
    // < size ignores a trailing odd byte.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) energy += std::abs(static_cast<short>(bytes[i] | bytes[i + 1] << 8));
    return energy;
}

HMIDIOUT OpenOn(const std::string& spec)
{
    mm::SetOutputSpec(spec);
    HMIDIOUT h = nullptr;
    // The open's own error text is printed if it fails; callers then ASSERT that the handle is not
    // null.
    EXPECT_EQ(midiOutOpen(&h, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << mm::LastOpenError();
    return h;
}

TEST(RecordOutput, LogsEveryMessageWithItsTime)
{
    // The virtual clock makes timestamps exact: the log shows milliseconds with three decimals, so
    // advancing 5 gives "5.000".
    mm::UseVirtualClock(true);
    const std::string path = TempPath("record.txt");
    HMIDIOUT h = OpenOn("record:" + path);
    ASSERT_NE(h, nullptr);
    // A short message packs its bytes from the low end, so 0x18C0 is logged as "C0 18" and
    // 0x7F3C90 as "90 3C 7F".
    midiOutShortMsg(h, 0x18C0);  // program change 24
    mm::AdvanceVirtualClock(5);
    midiOutShortMsg(h, 0x7F3C90);
    char sysex[] = {char(0xF0), 0x7E, 0x09, char(0xF7)};
    MIDIHDR hdr{};
    hdr.lpData = sysex;
    hdr.dwBufferLength = sizeof sysex;
    // An unprepared header is refused and not logged: the log holds the SysEx line once.
    EXPECT_EQ(midiOutLongMsg(h, &hdr, sizeof hdr), MIDIERR_UNPREPARED);
    ASSERT_EQ(midiOutPrepareHeader(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(h, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    // 0x12 lacks the high bit of a status byte; it is refused and leaves no log line.
    EXPECT_EQ(midiOutShortMsg(h, 0x12), MMSYSERR_INVALPARAM);  // not a status byte
    midiOutReset(h);
    midiOutClose(h);
    // The clock setting is global, so it is switched back for later tests.
    mm::UseVirtualClock(false);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"0.000 C0 18", "5.000 90 3C 7F", "5.000 F0 7E 09 F7", "5.000 reset"}));
}

// The WAV output renders up to the clock at every message and when it closes.
TEST(WavOutput, RendersTheTimeThatPassedOnTheClock)
{
    mm::UseVirtualClock(true);
    const std::string path = TempPath("render.wav");
    HMIDIOUT h = OpenOn("wav:" + path);
    ASSERT_NE(h, nullptr);
    midiOutShortMsg(h, 0x18C0);
    midiOutShortMsg(h, 0x7F3C90);
    mm::AdvanceVirtualClock(500);
    midiOutShortMsg(h, 0x003C80);
    mm::AdvanceVirtualClock(500);
    midiOutClose(h);
    mm::UseVirtualClock(false);

    const std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 44u);
    auto u32 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // Offset 24 holds the sample rate in the canonical header, and offset 40 holds the data size.
    EXPECT_EQ(u32(24), 44100u);
    // 500 + 500 virtual milliseconds make one second: 44100 frames × 2 channels × 2 bytes = 176400
    // data bytes.
    EXPECT_EQ(u32(40), 44100u * 4);  // one second of 16-bit stereo
    EXPECT_EQ(bytes.size(), 44u + 44100u * 4);
    EXPECT_GT(Energy(bytes), 0);
}

// A channel never sent a program plays its default one from its first note (the drum kit on
// channel 10), though no channel has a program when the output opens.
TEST(WavOutput, ChannelsWithoutAProgramChangeStillSound)
{
    // Status 0x90 is a note-on on channel 1; 0x99 is a note-on on channel 10.
    for (const DWORD noteOn : {DWORD{0x7F3C90}, DWORD{0x7F2699}}) {
        mm::UseVirtualClock(true);
        const std::string path = TempPath("default-program.wav");
        HMIDIOUT h = OpenOn("wav:" + path);
        ASSERT_NE(h, nullptr);
        midiOutShortMsg(h, noteOn);
        mm::AdvanceVirtualClock(300);
        midiOutClose(h);
        mm::UseVirtualClock(false);
        EXPECT_GT(Energy(ReadBytes(path)), 0) << std::hex << noteOn;
    }
}

TEST(Outputs, FailuresNameTheSettingAndLeaveNoHandle)
{
    // A pipe nobody reads once held the open up for ever; a folder is no file either.
    const std::string pipe = TempPath("outputs-pipe.txt");
    // Removes a pipe left by an earlier run so mkfifo does not fail because the name exists.
    std::remove(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Cases: empty paths, a missing folder, an unknown output name, pipes for both outputs, and
    // the temp folder itself as a record file.
    const std::string specs[] = {"record:", "wav:", "wav:/nonexistent-dir/x.wav", "bogus",
                                 "record:" + pipe, "record:" + ::testing::TempDir(), "wav:" + pipe};
    for (const std::string& spec : specs) {
        SCOPED_TRACE(spec);
        mm::SetOutputSpec(spec);
        // Starting from a non-null value shows that a failed open writes nullptr rather than
        // leaving the handle as it was.
        HMIDIOUT h = reinterpret_cast<HMIDIOUT>(1);
        EXPECT_NE(midiOutOpen(&h, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        EXPECT_EQ(h, nullptr);
        EXPECT_NE(mm::LastOpenError().find("MIRVANTA_MIDI_OUT"), std::string::npos);
    }
    EXPECT_EQ(midiOutShortMsg(nullptr, 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(nullptr), MMSYSERR_INVALHANDLE);
}

TEST(Outputs, ChoiceComesFromTheEnvironmentUnlessSet)
{
    // An empty spec defers to MIRVANTA_MIDI_OUT; with that unset as well, the choice is
    // "fluidsynth".
    mm::SetOutputSpec("");
    setenv("MIRVANTA_MIDI_OUT", "null", 1);
    EXPECT_EQ(mm::OutputSpec(), "null");
    unsetenv("MIRVANTA_MIDI_OUT");
    EXPECT_EQ(mm::OutputSpec(), "fluidsynth");
    setenv("MIRVANTA_SOUNDFONT", "/elsewhere/font.sf2", 1);
    EXPECT_EQ(mm::SoundFontPath(), "/elsewhere/font.sf2");
    mm::SetOutputSpec("wav:" + TempPath("nofont.wav"));
    HMIDIOUT h = nullptr;
    // With the sound font pointed at a path that is not there, the WAV open fails and its message
    // names the variable.
    EXPECT_NE(midiOutOpen(&h, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_NE(mm::LastOpenError().find("MIRVANTA_SOUNDFONT"), std::string::npos) << mm::LastOpenError();
    // Unset again so later tests do not inherit this sound font.
    unsetenv("MIRVANTA_SOUNDFONT");
}

}  // namespace
