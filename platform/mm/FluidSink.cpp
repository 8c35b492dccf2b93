// FluidSynth behind the MIDI mapper: real-time audio through one of its drivers, or a WAV file
// rendered up to the layer's clock before every message (so the virtual clock renders offline).
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/mm/Clock.h"
#include "platform/mm/Midi.h"
#include "platform/mm/MidiOutput.h"
#include "platform/mm/WavFile.h"

namespace mm {
namespace {

constexpr int kSampleRateHz = 44100;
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

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceLibraryLogs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, QuietLog, nullptr);
        snd_lib_error_set_handler(QuietAlsa);
    });
}

namespace {

std::string FluidError(const char* what)
{
    std::lock_guard lock(g_logMutex);
    return g_fluidError.empty() ? std::string(what) : std::string(what) + ": " + g_fluidError;
}

class FluidSink : public MidiSink {
public:
    FluidSink() = default;
    ~FluidSink() override
    {
        if (m_driver) delete_fluid_audio_driver(m_driver);
        if (m_wav && m_bRendering) {
            RenderUntil(NowMs());
            m_wav->Finish();
        }
        if (m_synth) delete_fluid_synth(m_synth);
        if (m_settings) delete_fluid_settings(m_settings);
    }
    FluidSink(const FluidSink&) = delete;
    FluidSink& operator=(const FluidSink&) = delete;

    bool Init(const char* pszWavPath, std::string* pError)
    {
        m_settings = new_fluid_settings();
        fluid_settings_setnum(m_settings, "synth.gain", kGain);
        fluid_settings_setnum(m_settings, "synth.sample-rate", kSampleRateHz);
        // Samples load with the instruments that are chosen, not all at once: the General MIDI
        // SoundFont otherwise holds up the program's start for most of a second.
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        // The file first: a wrong path should not cost the SoundFont's loading time.
        if (pszWavPath) {
            m_wav = std::make_unique<WavWriter>(pszWavPath, kSampleRateHz);
            if (!m_wav->Open(pError)) return false;
        }
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth) return Fail(pError, FluidError("FluidSynth could not start"));
        const std::string font = SoundFontPath();
        if (fluid_synth_sfload(m_synth, font.c_str(), 1) == FLUID_FAILED)
            return Fail(pError, FluidError(("no SoundFont at " + font + " (set MIRVANTA_SOUNDFONT)").c_str()));
        m_dStartMs = NowMs();
        m_bRendering = m_wav != nullptr;  // a file is made only by an output that opened
        return m_wav || OpenAudioDriver(pError);
    }

    bool Short(unsigned char status, unsigned char data1, unsigned char data2) override
    {
        RenderUntil(NowMs());
        const int chan = status & 0x0F;
        switch (midi::Kind(status)) {
        case midi::kNoteOff: return Ok(fluid_synth_noteoff(m_synth, chan, data1));
        case midi::kNoteOn:
            return Ok(data2 ? fluid_synth_noteon(m_synth, chan, data1, data2) : fluid_synth_noteoff(m_synth, chan, data1));
        case midi::kKeyPressure: return Ok(fluid_synth_key_pressure(m_synth, chan, data1, data2));
        case midi::kControlChange: return Ok(fluid_synth_cc(m_synth, chan, data1, data2));
        case midi::kProgramChange: return Ok(fluid_synth_program_change(m_synth, chan, data1));
        case midi::kChannelPressure: return Ok(fluid_synth_channel_pressure(m_synth, chan, data1));
        case midi::kPitchBend: return Ok(fluid_synth_pitch_bend(m_synth, chan, data1 | (data2 << 7)));
        default: return false;
        }
    }
    bool Long(const unsigned char* pBytes, std::size_t nLength) override
    {
        RenderUntil(NowMs());
        // FluidSynth wants the message without its framing bytes.
        if (nLength < 2 || pBytes[0] != midi::kSysEx) return false;
        std::size_t n = nLength - 1;
        if (pBytes[nLength - 1] == midi::kSysExEnd) --n;
        return Ok(fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(pBytes + 1), static_cast<int>(n),
                                    nullptr, nullptr, nullptr, 0));
    }
    bool Reset() override
    {
        RenderUntil(NowMs());
        return Ok(fluid_synth_all_notes_off(m_synth, -1));
    }

private:
    static bool Ok(int r) { return r == FLUID_OK; }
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
        const auto target = static_cast<long long>(std::llround((nowMs - m_dStartMs) * kSampleRateHz / 1000.0));
        while (m_nFramesWritten < target) {
            const int n = static_cast<int>(std::min<long long>(kRenderChunkFrames, target - m_nFramesWritten));
            fluid_synth_write_s16(m_synth, n, m_buffer, 0, 2, m_buffer, 1, 2);
            m_wav->Append(m_buffer, static_cast<std::size_t>(n));
            m_nFramesWritten += n;
        }
    }

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    std::unique_ptr<WavWriter> m_wav;
    bool m_bRendering = false;
    double m_dStartMs = 0;
    long long m_nFramesWritten = 0;
    short m_buffer[kRenderChunkFrames * 2] = {};
};

}  // namespace

std::string SoundFontPath()
{
    if (const char* env = std::getenv("MIRVANTA_SOUNDFONT"); env && *env) return env;
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (std::FILE* f = std::fopen(path, "rb")) {
            std::fclose(f);
            return path;
        }
    return "/usr/share/sounds/sf2/default-GM.sf2";
}

std::unique_ptr<MidiSink> MakeFluidSink(const char* pszWavPath, std::string* pError)
{
    if (pszWavPath && !*pszWavPath) {
        *pError = "wav needs a file: wav:PATH";
        return nullptr;
    }
    auto sink = std::make_unique<FluidSink>();
    if (!sink->Init(pszWavPath, pError)) return nullptr;
    return sink;
}

}  // namespace mm
