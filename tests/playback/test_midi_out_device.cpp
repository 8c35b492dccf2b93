// The MIDI output device: opening, resetting with its retry limit, and self-freeing long messages.
#include <gtest/gtest.h>

#include "platform/core/MessageQueueWnd.h"
#include "platform/mm/MidiOutput.h"
#include "tests/playback/CaptureOutput.h"
#include "playback/MidiOutDevice.h"

namespace {

// An output whose reset always fails, counting the attempts.
struct FlakyState {
    // nOpen rises in a sink's constructor and falls in its destructor, so it counts the sinks
    // alive at once; nResets counts every Reset call.
    int nResets = 0;
    int nOpen = 0;
};
// This is a global so that sinks made by the factory can count into it without being handed any
// reference.
FlakyState g_flaky;

class FlakySink : public CaptureSink {
public:
    FlakySink() { ++g_flaky.nOpen; }
    ~FlakySink() override { --g_flaky.nOpen; }
    // Reset always fails, so the device keeps retrying up to its limit.
    bool Reset() override
    {
        ++g_flaky.nResets;
        return false;
    }
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counts are cleared after registering, so each test starts from zero. An owner window
        // is set because Open does nothing without one.
        mm::RegisterOutput("flaky", [](const std::string&, std::string*) { return std::make_unique<FlakySink>(); });
        g_flaky = {};
        device.m_hWndOwner = &owner;
    }
    CMessageQueueWnd owner;
    CMidiOutDevice device;
};

TEST_F(DeviceTest, ClosedDeviceSendsNothingAndSucceeds)
{
    UseCaptureOutput();
    device.m_hWndOwner = nullptr;
    EXPECT_EQ(device.Open(), 0);  // no owner yet: nothing to do
    EXPECT_FALSE(device.IsOpen());
    const BYTE sysex[] = {0xF0, 0x7E, 0xF7};
    EXPECT_EQ(device.SendShort(0xC0, 24, 0), 0);
    EXPECT_EQ(device.SendLong(sysex, sizeof sysex), 0);
    device.Reset();
    EXPECT_TRUE(CaptureLog::Instance().Take().empty());
}

TEST_F(DeviceTest, ResetGivesUpAfterFiftyOneCalls)
{
    mm::SetOutputSpec("flaky");
    ASSERT_EQ(device.Open(), 0);
    device.Reset();
    // One failing reset costs 51 calls before the device gives up.
    EXPECT_EQ(g_flaky.nResets, 51);
}

TEST_F(DeviceTest, OpeningAnOpenDeviceClosesItFirst)
{
    mm::SetOutputSpec("flaky");
    ASSERT_EQ(device.Open(), 0);
    ASSERT_EQ(device.Open(), 0);
    EXPECT_EQ(g_flaky.nOpen, 1);
    EXPECT_EQ(g_flaky.nResets, 51);  // the close reset the first one
    EXPECT_EQ(device.Close(), 0);
    EXPECT_EQ(g_flaky.nOpen, 0);
}

TEST_F(DeviceTest, LongMessageIsCopiedSoTheCallerMayFreeItAtOnce)
{
    UseCaptureOutput();
    ASSERT_EQ(device.Open(), 0);
    // This discards whatever opening the device sent, so only the two messages below are checked.
    CaptureLog::Instance().Take();
    auto* bytes = new BYTE[4]{0xF0, 0x7E, 0x09, 0xF7};
    EXPECT_EQ(device.SendLong(bytes, 4), 0);
    // The buffer is freed before anything is read back, yet the capture still holds its bytes, so
    // SendLong kept its own copy.
    delete[] bytes;
    EXPECT_EQ(device.SendShort(0x90, 60, 127), 0);
    const auto sent = CaptureLog::Instance().Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, (std::vector<unsigned char>{0xF0, 0x7E, 0x09, 0xF7}));
    EXPECT_EQ(sent[1].bytes, (std::vector<unsigned char>{0x90, 60, 127}));
}

TEST_F(DeviceTest, FailureToOpenNamesTheChoiceOfOutput)
{
    // The three specs are unknown, a record file under a nonexistent directory, and a port that
    // does not exist. Each must fail with an error naming the variable that selects the output.
    for (const char* spec : {"nonsense", "record:/nonexistent-dir/x.txt", "alsa:999:0"}) {
        SCOPED_TRACE(spec);
        mm::SetOutputSpec(spec);
        EXPECT_EQ(device.Open(), 1);
        EXPECT_FALSE(device.IsOpen());
        EXPECT_NE(mm::LastOpenError().find("MIRVANTA_MIDI_OUT"), std::string::npos) << mm::LastOpenError();
    }
}

}  // namespace
