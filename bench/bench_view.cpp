// Painting speed of the view: a full score paint and a guitar paint (each under 2 ms), and one
// hand block from the player: erase the last hand, draw the next (under 0.5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "document/MirvantaDoc.h"
#include "platform/core/Resources.h"
#include "platform/mm/MidiOutput.h"
#include "platform/ui/DC.h"
#include "res/Resources.h"
#include "view/MirvantaView.h"

namespace {

// A view on the built-in sample song, shown at the usual window size.
struct SampleView {
    SampleView()
    {
        InstallResources();
        mm::SetOutputSpec("null");
        HRSRC res = FindResource(AfxGetResourceHandle(), IDR_SAMPLE_SONG, "SONG");
        doc.LoadSongBytes(LockResource(LoadResource(AfxGetResourceHandle(), res)),
                          SizeofResource(AfxGetResourceHandle(), res));
        // The busiest measure: the most notes to draw.
        for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
            if (CountNotes(m) > CountNotes(doc.CurrentMeasure())) doc.SetCurrentMeasure(m);
        view.m_pDocument = &doc;
        doc.AddView(&view);
        view.Create(nullptr, nullptr, 0, CRect(0, 0, 1120, 560), nullptr, 0);
        view.ShowWindow(SW_SHOW);
    }
    CMirvantaDoc doc;
    CMirvantaView view;
};

void PaintLoop(benchmark::State& state, int bPlaying)
{
    SampleView s;
    s.doc.Transport().SetPlaying(bPlaying != 0);
    CDC* pDC = s.view.GetDC();
    for (auto _ : state) s.view.OnDraw(pDC);
    s.view.ReleaseDC(pDC);
}

void BM_ScorePaint(benchmark::State& state) { PaintLoop(state, 0); }
void BM_GuitarPaint(benchmark::State& state) { PaintLoop(state, 1); }

// A four-fret hand with a barre, moving between two positions.
std::array<std::uint8_t, handblock::kBytes> Hand(int nFret)
{
    using namespace handblock;
    std::array<std::uint8_t, kBytes> d{};
    d.fill(100);
    auto put = [&](int nAt, int v) { d[static_cast<std::size_t>(nAt)] = static_cast<std::uint8_t>(v); };
    for (int k = 0; k < 4; ++k) {
        put(Finger(k) + kFret, nFret + k);
        put(Finger(k) + kSlot, 0);
        put(Finger(k) + kStringEntries, k == 0 ? 0 : k + 1);
        put(Finger(k) + kStateEntries, k == 0 ? 2 : 0);
    }
    put(kSoundMask, 0b111111);
    for (int i = 0; i < 6; ++i) put(kStringFrets + i, nFret + i % 4);
    return d;
}

void BM_HandBlock(benchmark::State& state)
{
    SampleView s;
    s.doc.Transport().SetPlaying(true);
    s.view.UpdateWindow();
    const auto a = Hand(3), b = Hand(12);
    using Picture = const std::uint8_t(&)[handblock::kBytes];
    bool flip = false;
    for (auto _ : state) {
        s.view.ShowHandPicture(reinterpret_cast<Picture>(*(flip ? a : b).data()));
        flip = !flip;
    }
}

}  // namespace

BENCHMARK(BM_ScorePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuitarPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandBlock)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
