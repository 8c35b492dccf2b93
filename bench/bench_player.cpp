// One player tick (the timer runs it 1000 times a second) while a compiled song flows to the null
// output; the per-tick median and 99th percentile are reported as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "bench/BenchSong.h"
#include "document/MirvantaDoc.h"
#include "song/SongText.h"
#include "platform/core/MessageQueueWnd.h"
#include "platform/mm/MidiOutput.h"
#include "playback/MidiOutDevice.h"
#include "playback/SongPlayer.h"

static void BM_PlayerTick(benchmark::State& state)
{
    mm::SetOutputSpec("null");
    CMirvantaDoc doc;
    std::istringstream in(GeneratedSongText(200, 12));
    LoadSongText(in, doc);
    doc.CompileSong();
    CSongPlayer& player = doc.Transport().Player();
    CMessageQueueWnd window;
    if (player.OpenOutput(&window) != 0) {
        state.SkipWithError("no null output");
        return;
    }
    player.SetTempo(120);
    player.RewindAll();
    std::vector<double> ticksNs;
    ticksNs.reserve(1 << 20);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        player.Tick();
        ticksNs.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
        if (player.AnyTrackAtEnd() || ticksNs.size() % 4096 == 0) {
            state.PauseTiming();
            window.TakeAll();
            if (player.AnyTrackAtEnd()) player.RewindAll();
            state.ResumeTiming();
        }
    }
    std::sort(ticksNs.begin(), ticksNs.end());
    if (!ticksNs.empty()) {
        state.counters["median_ns"] = ticksNs[ticksNs.size() / 2];
        state.counters["p99_ns"] = ticksNs[ticksNs.size() * 99 / 100];
    }
    player.CloseOutput();
}
BENCHMARK(BM_PlayerTick);

BENCHMARK_MAIN();
