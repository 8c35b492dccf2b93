// Time of one fingering run: Play recompiles on the user-interface thread, so it must be instant.
#include <benchmark/benchmark.h>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
#include "res/Resources.h"
#include "tests/fingering/GeneratedSong.h"
#include "tools/ToolCommon.h"

namespace {

void BM_EngineSampleSong(benchmark::State& state)
{
    InstallResources();
    CMirvantaDoc doc;
    if (!LoadSongForTool("--sample", doc)) {
        state.SkipWithError("the built-in sample song could not be read");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(FingeringEngine::Run(&doc));
    state.counters["notes"] = doc.CountAllNotes();
}
BENCHMARK(BM_EngineSampleSong)->Unit(benchmark::kMillisecond);

// 200 measures of 12 notes: held basses, chords and runs.
void BM_EngineGeneratedSong(benchmark::State& state)
{
    CMirvantaDoc doc;
    GenerateSong(doc, static_cast<unsigned>(state.range(0)), 200, 12);
    for (auto _ : state) benchmark::DoNotOptimize(FingeringEngine::Run(&doc));
    state.counters["notes"] = doc.CountAllNotes();
}
BENCHMARK(BM_EngineGeneratedSong)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
