// Start-up to the first painted main window: the application's InitInstance (document template,
// frame with its bars, view with its MIDI output) and the view's first paint. The Qt application
// object is made once, before timing; its cost is printed separately.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MirvantaApp.h"
#include "document/MirvantaDoc.h"
#include "platform/mm/MidiOutput.h"
#include "platform/ui/UiSeams.h"
#include "res/Resources.h"
#include "tests/support/UiScripts.h"

namespace {

void StartToFirstPaint(benchmark::State& state, const char* output)
{
    mm::SetOutputSpec(output);
    char name[] = "mirvanta";
    char* argv[] = {name, nullptr};
    for (auto _ : state) {
        CMirvantaApp app;
        app.m_argc = 1;
        app.m_argv = argv;
        if (!app.InitInstance()) {
            state.SkipWithError("start-up failed");
            break;
        }
        auto* view = static_cast<CView*>(app.m_pMainWnd->GetActiveView());
        benchmark::DoNotOptimize(uitest::GrabView(view).constBits());
        state.PauseTiming();
        app.ExitInstance();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK_CAPTURE(StartToFirstPaint, silent_output, "null")->Unit(benchmark::kMillisecond);
// FluidSynth with the General MIDI SoundFont, rendering to a file instead of a sound card (a
// regular file: the WAV output refuses devices).
const std::string g_wavOutput = "wav:" + (std::filesystem::temp_directory_path() / "mirvanta-bench-startup.wav").string();
BENCHMARK_CAPTURE(StartToFirstPaint, fluidsynth, g_wavOutput.c_str())->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto t0 = std::chrono::steady_clock::now();
    QApplication qapp(argc, argv);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("Qt application object: %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
    InstallResources();
    InstallUiHandlers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
