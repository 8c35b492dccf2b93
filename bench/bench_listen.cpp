// The listening check's cost as a fraction of real time, and the delay from a note's onset in a
// live input (a recording fed at its own pace through the input's path) to its verdict.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>

#include "document/MirvantaDoc.h"
#include "listening/AudioInput.h"
#include "listening/ExpectedNotes.h"
#include "listening/ScoreCheck.h"
#include "listening/WavFile.h"
#include "res/Resources.h"
#include "tools/ToolCommon.h"
#include "tools/ToolPlayback.h"

namespace {

constexpr int kLastMeasure = 4;

struct Recording {
    std::string path;
    AudioClip clip;
    std::vector<ExpectedNote> notes;
};

// The sample song's first measures through the program's synthesiser, made once.
const Recording& SampleRecording()
{
    static const Recording recording = [] {
        Recording r;
        r.path = (std::filesystem::temp_directory_path() / "mirvanta_bench_listen.wav").string();
        CMirvantaDoc doc;
        LoadSongForTool("--sample", doc);
        PlaybackOptions options;
        options.strOutput = "wav:" + r.path;
        options.bVirtualClock = true;
        PlaySongToEnd(doc, options);
        r.notes = ExpectedNotes(doc, {doc.Tempo(), 0, 1, kLastMeasure});
        std::string error;
        if (!ReadWavFile(r.path, r.clip, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        const double dEndMs = r.notes.back().dOnsetMs + r.notes.back().dDurationMs + 500;
        r.clip.samples.resize(std::min(r.clip.samples.size(), static_cast<std::size_t>(dEndMs * r.clip.nSampleRate / 1000)));
        WriteWavFile(r.path, r.clip, nullptr);
        return r;
    }();
    return recording;
}

// CPU seconds per second of sound: the fraction of one core the check takes in real time.
void BM_CheckCostPerSecondOfSound(benchmark::State& state)
{
    const Recording& r = SampleRecording();
    const double dSeconds = static_cast<double>(r.clip.samples.size()) / r.clip.nSampleRate;
    for (auto _ : state) benchmark::DoNotOptimize(CheckRecording(r.notes, r.clip).verdicts.size());
    state.counters["core_fraction"] =
        benchmark::Counter(dSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckCostPerSecondOfSound)->Unit(benchmark::kMillisecond);

// The recording fed in real time through the WAV input; each note's delay from the moment its
// onset was fed to the moment its verdict came.
void BM_OnsetToVerdictLive(benchmark::State& state)
{
    const Recording& r = SampleRecording();
    std::vector<double> delays;
    for (auto _ : state) {
        std::string error;
        auto input = OpenAudioInput("wav:" + r.path, {}, &error);
        if (!input) {
            state.SkipWithError(error.c_str());
            return;
        }
        ScoreChecker checker(r.notes, input->SampleRate());
        std::mutex mutex;
        const auto t0 = std::chrono::steady_clock::now();
        checker.SetOnVerdict([&](const NoteVerdict& v) {
            const double dNowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::lock_guard lock(mutex);
            // From the onset as it is in the recording, which the check measures against the score.
            if (v.verdict == Verdict::right) delays.push_back(dNowMs - (v.note.dOnsetMs + v.dOffsetMs));
        });
        std::promise<void> ended;
        input->Start([&](const float* p, std::size_t n) { checker.Feed(p, n); }, [&](const std::string&) { ended.set_value(); },
                     &error);
        ended.get_future().wait();
        input->Stop();
    }
    std::sort(delays.begin(), delays.end());
    if (delays.empty()) return;
    state.counters["median_ms"] = delays[delays.size() / 2];
    state.counters["p95_ms"] = delays[delays.size() * 95 / 100];
    state.counters["notes"] = static_cast<double>(delays.size());
}
BENCHMARK(BM_OnsetToVerdictLive)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    InstallResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
