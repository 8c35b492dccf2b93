#pragma once
// The one entry of the FluidSynth module: the programs load the synthesiser and its libraries only
// when an output that sounds is opened.
#include <string>

namespace mm {

class FrameSink;
class MidiSink;

constexpr int kFluidSampleRateHz = 44100;

struct FluidRequest {
    FrameSink* pWav;           // an opened file the sink renders into and then owns; null: real-time audio
    const char* pszSoundFont;
    double (*pfnNowMs)();      // the layer's clock, virtual or real, that a WAV file renders up to
};

}  // namespace mm

// A new sink, or null with *pError set.
extern "C" mm::MidiSink* mirvanta_open_fluid_sink(const mm::FluidRequest& request, std::string* pError);
using OpenFluidSinkFunction = decltype(&mirvanta_open_fluid_sink);
