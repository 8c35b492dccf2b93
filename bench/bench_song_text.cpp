// Loading a song text of 12,800 measures of four notes: under 50 ms, the time growing in step with
// the measures (800 and 3,200 for comparison).
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/BenchSong.h"
#include "song/Song.h"
#include "song/SongText.h"

namespace {

void BM_LoadSongText(benchmark::State& state)
{
    const int nMeasures = static_cast<int>(state.range(0));
    const std::string text = GeneratedSongText(nMeasures, 4);
    CSong song;
    for (auto _ : state) {
        std::istringstream in(text);
        int nTempo = 0;
        if (!ParseSongText(in, song, nTempo)) state.SkipWithError("the text did not load");
    }
    if (song.CountMeasures() != nMeasures) state.SkipWithError("measures missing");
}
BENCHMARK(BM_LoadSongText)->Arg(800)->Arg(3200)->Arg(12800)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
