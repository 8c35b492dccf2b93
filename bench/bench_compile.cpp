// CompileSong, engine included, on a 200-measure song of 12 notes a measure.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/BenchSong.h"
#include "document/MirvantaDoc.h"
#include "song/SongText.h"

static void BM_CompileSong(benchmark::State& state)
{
    CMirvantaDoc doc;
    std::istringstream in(GeneratedSongText(200, 12));
    if (!LoadSongText(in, doc)) {
        state.SkipWithError("the generated song does not parse");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(doc.CompileSong());
}
BENCHMARK(BM_CompileSong)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
