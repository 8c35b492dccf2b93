// The FluidSynth module behind the MIDI mapper: real-time audio through one of its drivers, or a
// WAV file rendered up to the layer's clock before every message (so the virtual clock renders
// offline).
#include <fluidsynth.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <future>
#include <mutex>

#include "platform/mm/FluidModule.h"
#include "platform/mm/Midi.h"
#include "platform/mm/MidiOutput.h"
#include "platform/mm/WavFile.h"

namespace mm {
namespace {

constexpr double kGain = 0.5;  // FluidSynth's 0.2 is too quiet for a solo guitar; 0.7 clips chords
constexpr int kRenderChunkFrames = 512;

std::mutex g_logMutex;
std::string g_fluidError;

void QuietLog(int level, const char* message, void*)
{
    if (level > FLUID_ERR) return;
    std::lock_guard lock(g_logMutex);
    g_fluidError = message ? message : "";
}

void SilenceFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, QuietLog, nullptr);
    });
}

std::string FluidError(const char* what)
{
    std::lock_guard lock(g_logMutex);
    return g_fluidError.empty() ? std::string(what) : std::string(what) + ": " + g_fluidError;
}

class FluidSink : public MidiSink {
public:
    explicit FluidSink(double (*pfnNowMs)()) : m_pfnNowMs(pfnNowMs) {}
    ~FluidSink() override
    {
        FontLoaded();
        if (m_driver) delete_fluid_audio_driver(m_driver);
        if (m_wav && m_bRendering) {
            RenderUntil(m_pfnNowMs());
            m_wav->Finish();
        }
        if (m_synth) delete_fluid_synth(m_synth);
        if (m_settings) delete_fluid_settings(m_settings);
    }
    FluidSink(const FluidSink&) = delete;
    FluidSink& operator=(const FluidSink&) = delete;

    // wav: the opened file to render into, or null for real-time audio.
    bool Init(std::unique_ptr<FrameSink> wav, const char* pszSoundFont, std::string* pError)
    {
        m_settings = new_fluid_settings();
        fluid_settings_setnum(m_settings, "synth.gain", kGain);
        fluid_settings_setnum(m_settings, "synth.sample-rate", kFluidSampleRateHz);
        // Samples load with the instruments that are chosen, not all at once: the General MIDI
        // SoundFont otherwise holds up the program's start for most of a second.
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        m_wav = std::move(wav);
        if (std::FILE* f = std::fopen(pszSoundFont, "rb"))
            std::fclose(f);
        else
            return Fail(pError, std::string("no SoundFont at ") + pszSoundFont + " (set MIRVANTA_SOUNDFONT)");
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth) return Fail(pError, FluidError("FluidSynth could not start"));
        m_dStartMs = m_pfnNowMs();
        if (!m_wav && !OpenAudioDriver(pError)) return false;
        // The SoundFont loads while the window comes up; the first message waits for it. No
        // program on any channel yet: each gets the one it is sent, or the default at its first
        // note, so only the instruments in use load their samples.
        m_fontLoad = std::async(std::launch::async, [this, font = std::string(pszSoundFont)] {
            return fluid_synth_sfload(m_synth, font.c_str(), 0) != FLUID_FAILED;
        });
        m_bRendering = m_wav != nullptr;  // a file is made only by an output that opened
        return true;
    }

    bool Short(unsigned char status, unsigned char data1, unsigned char data2) override
    {
        if (!FontLoaded()) return false;
        RenderUntil(m_pfnNowMs());
        const int chan = status & 0x0F;
        switch (midi::Kind(status)) {
        case midi::kNoteOff: return Ok(fluid_synth_noteoff(m_synth, chan, data1));
        case midi::kNoteOn:
            if (data2 && !m_hasProgram[chan]) SelectProgram(chan, 0);
            return Ok(data2 ? fluid_synth_noteon(m_synth, chan, data1, data2) : fluid_synth_noteoff(m_synth, chan, data1));
        case midi::kKeyPressure: return Ok(fluid_synth_key_pressure(m_synth, chan, data1, data2));
        case midi::kControlChange: return Ok(fluid_synth_cc(m_synth, chan, data1, data2));
        case midi::kProgramChange: return Ok(SelectProgram(chan, data1));
        case midi::kChannelPressure: return Ok(fluid_synth_channel_pressure(m_synth, chan, data1));
        case midi::kPitchBend: return Ok(fluid_synth_pitch_bend(m_synth, chan, data1 | (data2 << 7)));
        default: return false;
        }
    }
    bool Long(const unsigned char* pBytes, std::size_t nLength) override
    {
        if (!FontLoaded()) return false;
        RenderUntil(m_pfnNowMs());
        // FluidSynth wants the message without its framing bytes.
        if (nLength < 2 || pBytes[0] != midi::kSysEx) return false;
        std::size_t n = nLength - 1;
        if (pBytes[nLength - 1] == midi::kSysExEnd) --n;
        return Ok(fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(pBytes + 1), static_cast<int>(n),
                                    nullptr, nullptr, nullptr, 0));
    }
    bool Reset() override
    {
        if (!FontLoaded()) return false;
        RenderUntil(m_pfnNowMs());
        return Ok(fluid_synth_all_notes_off(m_synth, -1));
    }

private:
    static bool Ok(int r) { return r == FLUID_OK; }
    bool FontLoaded()
    {
        if (m_fontLoad.valid()) m_bFontLoaded = m_fontLoad.get();
        return m_bFontLoaded;
    }
    // On the drum channel FluidSynth takes the program from the percussion bank.
    int SelectProgram(int chan, int program)
    {
        m_hasProgram[chan] = true;
        return fluid_synth_program_change(m_synth, chan, program);
    }
    static bool Fail(std::string* pError, const std::string& text)
    {
        *pError = text;
        return false;
    }

    bool OpenAudioDriver(std::string* pError)
    {
        m_driver = new_fluid_audio_driver(m_settings, m_synth);
        // The default driver's complaint says most; the others are tried quietly after it.
        const std::string reason = FluidError("no sound device: FluidSynth could not open its audio driver");
        // FluidSynth's default is one driver; desktops may serve another.
        for (const char* name : {"pulseaudio", "alsa", "jack", "sdl2"}) {
            if (m_driver) break;
            fluid_settings_setstr(m_settings, "audio.driver", name);
            m_driver = new_fluid_audio_driver(m_settings, m_synth);
        }
        return m_driver || Fail(pError, reason);
    }

    // Writes the audio of the time since the last message, up to nowMs after the output opened.
    void RenderUntil(double nowMs)
    {
        if (!m_wav || !m_synth) return;
        const auto target = static_cast<long long>(std::llround((nowMs - m_dStartMs) * kFluidSampleRateHz / 1000.0));
        while (m_nFramesWritten < target) {
            const int n = static_cast<int>(std::min<long long>(kRenderChunkFrames, target - m_nFramesWritten));
            fluid_synth_write_s16(m_synth, n, m_buffer, 0, 2, m_buffer, 1, 2);
            m_wav->Append(m_buffer, static_cast<std::size_t>(n));
            m_nFramesWritten += n;
        }
    }

    double (*m_pfnNowMs)();
    std::future<bool> m_fontLoad;
    bool m_bFontLoaded = false;
    std::array<bool, 16> m_hasProgram = {};
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    std::unique_ptr<FrameSink> m_wav;
    bool m_bRendering = false;
    double m_dStartMs = 0;
    long long m_nFramesWritten = 0;
    short m_buffer[kRenderChunkFrames * 2] = {};
};

}  // namespace
}  // namespace mm

extern "C" mm::MidiSink* mirvanta_open_fluid_sink(const mm::FluidRequest& request, std::string* pError)
{
    mm::SilenceFluidLog();
    auto sink = std::make_unique<mm::FluidSink>(request.pfnNowMs);
    if (!sink->Init(std::unique_ptr<mm::FrameSink>(request.pWav), request.pszSoundFont, pError)) return nullptr;
    return sink.release();
}
