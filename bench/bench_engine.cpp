// Time of one fingering run: Play recompiles on the user-interface thread, so it must be instant.
#include <benchmark/benchmark.h>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
#include "fingering/Reasons.h"
#include "res/Resources.h"
#include "tests/fingering/GeneratedSong.h"
#include "tools/ToolCommon.h"

namespace {

bool LoadSample(benchmark::State& state, CMirvantaDoc& doc)
{
    InstallResources();
    if (LoadSongForTool("--sample", doc)) return true;
    state.SkipWithError("the built-in sample song could not be read");
    return false;
}

void BM_EngineSampleSong(benchmark::State& state)
{
    CMirvantaDoc doc;
    if (!LoadSample(state, doc)) return;
    FingeringEngine::RunOptions options;
    options.bRepair = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(FingeringEngine::Run(&doc, options));
    state.counters["notes"] = doc.CountAllNotes();
}
BENCHMARK(BM_EngineSampleSong)->ArgName("repair")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sample with every decision recorded, as the score's tooltip runs it when the mouse rests.
void BM_EngineSampleSongWhy(benchmark::State& state)
{
    CMirvantaDoc doc;
    if (!LoadSample(state, doc)) return;
    Fingering::ReasonLog reasons;
    FingeringEngine::RunOptions options;
    options.pReasons = &reasons;
    for (auto _ : state) benchmark::DoNotOptimize(FingeringEngine::Run(&doc, options));
}
BENCHMARK(BM_EngineSampleSongWhy)->Unit(benchmark::kMillisecond);

// 200 measures of 12 notes: held basses, chords and runs; the rules alone (repair:0) and with the
// repair pass after them (repair:1), which must stay within twice the rules alone.
void BM_EngineGeneratedSong(benchmark::State& state)
{
    CMirvantaDoc doc;
    GenerateSong(doc, static_cast<unsigned>(state.range(0)), 200, 12);
    FingeringEngine::RunOptions options;
    options.bRepair = state.range(1) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(FingeringEngine::Run(&doc, options));
    state.counters["notes"] = doc.CountAllNotes();
}
BENCHMARK(BM_EngineGeneratedSong)
    ->ArgNames({"seed", "repair"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
