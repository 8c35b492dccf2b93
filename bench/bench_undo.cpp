// The undo history of a 200-measure song (16 notes a measure) over 1,000 edits: its memory, at most
// 32 MB, and one undo or one redo, each under 10 ms. Arg: play (compile) after every so many
// edits, 0 never; compiling renumbers every note, so the next step holds the whole song.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "bench/BenchSong.h"
#include "document/MirvantaDoc.h"
#include "song/SongText.h"

namespace {

constexpr int kMeasures = 200, kNotesPerMeasure = 16, kEdits = 1000;

// Places, deletes and slurs notes all over the song.
void EditSong(CMirvantaDoc& doc, int nCompileEvery)
{
    std::mt19937 rng(7);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int i = 1; i <= kEdits; ++i) {
        doc.SetCurrentMeasure(doc.FindMeasure(1 + pick(kMeasures)));
        Note* first = doc.CurrentMeasure()->pFirstNote;
        switch (pick(3)) {
        case 0: doc.InsertNote(9 * pick(32), 10 * pick(31), 36); break;
        case 1:
            if (first) doc.DeleteNote(first);
            break;
        default:
            if (first && first->pNext && doc.LinkNotes(first, first->pNext, LinkKind::Slur) != kLinkDone)
                doc.UnlinkNotes(first, first->pNext);
            break;
        }
        if (nCompileEvery && i % nCompileEvery == 0) doc.CompileSong();
    }
}

bool LoadEditedSong(CMirvantaDoc& doc, int nCompileEvery)
{
    std::istringstream in(GeneratedSongText(kMeasures, kNotesPerMeasure));
    if (!LoadSongText(in, doc)) return false;
    EditSong(doc, nCompileEvery);
    return true;
}

void BM_HistoryMemory(benchmark::State& state)
{
    for (auto _ : state) {
        CMirvantaDoc doc;
        if (!LoadEditedSong(doc, static_cast<int>(state.range(0)))) state.SkipWithError("the song does not parse");
        state.counters["history_MB"] = static_cast<double>(doc.UndoMemoryBytes()) / (1 << 20);
    }
}
BENCHMARK(BM_HistoryMemory)->Arg(0)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// One step back (bUndo) or forward, timed; the opposite step puts the song back, untimed.
void StepLoop(benchmark::State& state, bool bUndo)
{
    CMirvantaDoc doc;
    if (!LoadEditedSong(doc, 0)) state.SkipWithError("the song does not parse");
    if (!bUndo) doc.Undo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bUndo ? doc.Undo() : doc.Redo());
        state.PauseTiming();
        bUndo ? doc.Redo() : doc.Undo();
        state.ResumeTiming();
    }
}

void BM_Undo(benchmark::State& state) { StepLoop(state, true); }
void BM_Redo(benchmark::State& state) { StepLoop(state, false); }
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
