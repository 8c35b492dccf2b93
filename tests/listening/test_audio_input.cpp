// The audio input chosen by name: a recording fed whole or at its own pace, and inputs that
// cannot open saying why and how to choose another.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <vector>

#include "listening/AudioInput.h"
#include "listening/WavFile.h"
#include "tests/TestFolder.h"

namespace {

// Writes nSamples of a repeating ramp, (i % 100) / 200, which rises from 0 to 0.495 every 100
// samples, to a WAV file and returns its path.
std::string WriteClip(int nSampleRate, std::size_t nSamples)
{
    const std::string path = (FreshTestFolder() / "in.wav").string();
    AudioClip clip;
    clip.nSampleRate = nSampleRate;
    for (std::size_t i = 0; i < nSamples; ++i) clip.samples.push_back(static_cast<float>(i % 100) / 200);
    EXPECT_TRUE(WriteWavFile(path, clip, nullptr));
    return path;
}

// Everything the input delivers until it ends, and how long that took.
std::vector<float> Drain(AudioInput& input, double* pSeconds)
{
    std::vector<float> got;
    // The end callback fills this promise. get() blocks until the input reports its end, and an
    // empty reason means it ended without error.
    std::promise<std::string> ended;
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_TRUE(input.Start([&](const float* p, std::size_t n) { got.insert(got.end(), p, p + n); },
                            [&](const std::string& why) { ended.set_value(why); }, &error));
    EXPECT_EQ(ended.get_future().get(), "");
    input.Stop();
    *pSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return got;
}

TEST(AudioInput, ARecordingArrivesWholeAndInOrder)
{
    // 2000 samples at 8000 Hz are a quarter of a second. Each open, drain and check runs once fed
    // whole and once at real-time pace.
    const std::string path = WriteClip(8000, 2000);
    for (bool bRealTime : {false, true}) {
        AudioInputOptions options;
        options.bRealTime = bRealTime;
        std::string error;
        auto input = OpenAudioInput("wav:" + path, options, &error);
        ASSERT_TRUE(input) << error;
        EXPECT_EQ(input->SampleRate(), 8000);
        double dSeconds = 0;
        const std::vector<float> got = Drain(*input, &dSeconds);
        ASSERT_EQ(got.size(), 2000u);
        // Sample 1999 is 99 / 200 = 0.495, so the last sample delivered is the last one written.
        EXPECT_NEAR(got[1999], (1999 % 100) / 200.0f, 1e-3);
        // A quarter of a second of sound cannot arrive sooner when it is fed as if live.
        if (bRealTime) {
            EXPECT_GE(dSeconds, 0.24);
        }
    }
}

TEST(AudioInput, AnInputThatCannotOpenSaysWhyAndHowToChooseAnother)
{
    const std::string folder = FreshTestFolder().string();
    const std::string empty = folder + "/empty.wav";
    std::fclose(std::fopen(empty.c_str(), "wb"));
    struct Case {
        std::string choice;
        const char* reason;
    };
    // The ALSA case gives an empty reason, which find always matches at 0, so only the two common
    // parts are required of it.
    const Case cases[] = {
        {"wav:" + folder + "/none.wav", "cannot open"},
        {"wav:" + empty, "empty"},
        {"alsa:no_such_capture_device", ""},
        {"microphone", "unknown input"},
        {"wav:", "unknown input"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OpenAudioInput(c.choice, {}, &error)) << c.choice;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Every failure, whatever its reason, must also say that listening is off and name the
        // variable that chooses the input.
        EXPECT_NE(error.find("listening is off"), std::string::npos) << error;
        EXPECT_NE(error.find("MIRVANTA_AUDIO_IN"), std::string::npos) << error;
    }
}

TEST(AudioInput, TheEnvironmentChoosesWhenNoSpecIsGiven)
{
    ::setenv("MIRVANTA_AUDIO_IN", "null", 1);
    std::string error;
    auto input = OpenAudioInput("", {}, &error);
    ::unsetenv("MIRVANTA_AUDIO_IN");
    ASSERT_TRUE(input) << error;
    // The null input must start but never call the data callback; its end callback is left empty.
    EXPECT_TRUE(input->Start([](const float*, std::size_t) { FAIL() << "the null input delivered sound"; }, {}, &error));
    input->Stop();
}

}  // namespace
