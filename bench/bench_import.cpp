// Importing a Standard MIDI File of 3,400 notes (a two-hand piano piece's size: a bass line and
// chords over 200 measures) into a song, under 50 ms; and listing the parts of a MusicXML score
// of 20,000 parts, which grows linearly.
#include <benchmark/benchmark.h>

#include <string>

#include "exchange/MidiImport.h"
#include "exchange/PartChoice.h"
#include "song/Song.h"
#include "tests/exchange/SmfBytes.h"

namespace {

constexpr int kQ = 480;

std::string PianoPiece()
{
    SmfBytes smf(1, kQ);
    SmfBytes::Track& right = smf.AddTrack();
    right.Program(0, 0);
    SmfBytes::Track& left = smf.AddTrack();
    int nNotes = 0;
    for (int m = 0; nNotes < 3400; ++m) {
        const long long at = 4LL * kQ * m;
        left.Note(at, 4 * kQ, 36 + m % 12, 1);  // below the guitar: every one moves an octave
        ++nNotes;
        for (int beat = 0; beat < 4 && nNotes < 3400; ++beat)
            for (int k : {0, 4, 7, 12}) {
                right.Note(at + beat * kQ + (beat % 2) * 7, kQ - 13, 60 + (m + k) % 24);  // played, not on the grid
                if (++nNotes == 3400) break;
            }
    }
    return smf.Bytes();
}

void BM_ImportMidi3400(benchmark::State& state)
{
    const std::string bytes = PianoPiece();
    for (auto _ : state) {
        CSong song;
        int nTempo = kNewSongTempo;
        ImportReport report;
        std::string error;
        if (!ImportMidiBytes(bytes, "bench.mid", {1, 2}, song, nTempo, report, error)) state.SkipWithError(error.c_str());
        state.counters["notes"] = report.nNotes;
    }
}
BENCHMARK(BM_ImportMidi3400)->Unit(benchmark::kMillisecond);

void BM_ListParts(benchmark::State& state)
{
    std::string xml = "<score-partwise><part-list>";
    for (int i = 0; i < state.range(0); ++i) xml += "<score-part id=\"P" + std::to_string(i) + "\"><part-name>x</part-name></score-part>";
    xml += "</part-list>";
    for (int i = 0; i < state.range(0); ++i) xml += "<part id=\"P" + std::to_string(i) + "\"><measure/></part>";
    xml += "</score-partwise>";
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(ListParts(doc.child("score-partwise")));
}
BENCHMARK(BM_ListParts)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
