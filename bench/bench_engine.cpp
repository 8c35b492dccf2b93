// Time of one fingering run: Play recompiles on the user-interface thread, so it must be instant.
#include <benchmark/benchmark.h>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
#include "fingering/Reasons.h"
#include "res/Resources.h"
#include "tests/fingering/GeneratedSong.h"
#include "tools/ToolCommon.h"
#include <sstream>
#include <string>

#include "bench/BenchSong.h"
#include "song/Song.h"
#include "song/SongText.h"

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

// A strummed song: 200 measures of four-note chords from five shapes, nNotes a measure; the time
// a note takes must not grow with the notes around it in its measure.
void GenerateStrummedSong(CSong& doc, int nNotes)
{
    static const int kShapes[5][4] = {
        {48, 52, 55, 60}, {45, 52, 57, 60}, {53, 57, 60, 65}, {43, 50, 55, 59}, {40, 47, 52, 55}};
    doc.ResetToNewSong();
    for (int m = 1; m < 200; ++m) doc.AppendMeasure();
    const int nOnsets = nNotes / 4;
    const int nStep = MeasureLength(doc.m_pFirstMeasure) / nOnsets;
    int k = 0;
    for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (int i = 0; i < nOnsets; ++i, ++k)
            for (int nPitch : kShapes[(k / 3) % 5]) {
                auto* n = new Note{};
                n->nPitch = nPitch;
                n->nStart = i * nStep;
                n->nDuration = nStep;
                AppendNote(m, n);
            }
}

// An arpeggio over the whole neck, nNotes single notes a measure (the benchmarks' usual song).
void GenerateArpeggioSong(CSong& doc, int nNotes)
{
    std::istringstream in(GeneratedSongText(200, nNotes));
    std::string error;
    int nTempo = 0;
    ParseSongText(in, doc, nTempo, &error);
}

void BM_EngineNotesPerMeasure(benchmark::State& state)
{
    CSong doc;
    if (state.range(1)) GenerateStrummedSong(doc, static_cast<int>(state.range(0)));
    else GenerateArpeggioSong(doc, static_cast<int>(state.range(0)));
    FingeringEngine::RunOptions options;
    options.bRepair = false;
    for (auto _ : state) benchmark::DoNotOptimize(FingeringEngine::Run(&doc, options));
    state.counters["per_note"] = benchmark::Counter(static_cast<double>(doc.CountAllNotes()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineNotesPerMeasure)
    ->ArgNames({"notes", "strummed"})
    ->ArgsProduct({{12, 24, 48, 96, 192}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
