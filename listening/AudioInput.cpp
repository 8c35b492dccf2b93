// Where the sound to listen to comes from: ALSA capture, a WAV recording fed as if live, or nothing.
#include "listening/AudioInput.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "listening/WavFile.h"

namespace {

// The capture rate, mono, also reported by the null input.
constexpr int kCaptureRate = 44100;
// 20 ms of latency requested from snd_pcm_set_params.
constexpr unsigned kCaptureLatencyUs = 20000;
constexpr char kChoices[] = "choose another with --audio-in or MIRVANTA_AUDIO_IN: alsa, alsa:DEVICE, wav:PATH or null";

std::string Reason(const std::string& choice, const std::string& why)
{
    return "the audio input \"" + choice + "\" cannot be used (" + why + "); listening is off; " + kChoices;
}

// Start succeeds but never calls either callback.
class NullInput : public AudioInput {
public:
    int SampleRate() const override { return kCaptureRate; }
    bool Start(BlockFn, EndFn, std::string*) override { return true; }
    void Stop() override {}
};

class WavInput : public AudioInput {
public:
    WavInput(AudioClip clip, const AudioInputOptions& options) : m_clip(std::move(clip)), m_options(options) {}
    ~WavInput() override { Stop(); }
    int SampleRate() const override { return m_clip.nSampleRate; }

    bool Start(BlockFn onBlock, EndFn onEnd, std::string*) override
    {
        // Stop joins any earlier feed thread before a new one starts.
        Stop();
        m_bStop = false;
        m_thread = std::thread([this, onBlock = std::move(onBlock), onEnd = std::move(onEnd)] {
            // Absolute deadlines, so the feed keeps the recording's pace whatever a block costs.
            timespec next;
            clock_gettime(CLOCK_MONOTONIC, &next);
            const auto nBlock = static_cast<std::size_t>(std::max(1, m_options.nBlockFrames));
            // Example: 441 frames at 44100 Hz gives 10,000,000 ns, so one block is due every 10
            // ms.
            const long nBlockNs = static_cast<long>(1e9 * static_cast<double>(nBlock) / m_clip.nSampleRate);
            for (std::size_t i = 0; i < m_clip.samples.size() && !m_bStop; i += nBlock) {
                if (m_options.bRealTime) {
                    next.tv_nsec += nBlockNs;
                    // Carries whole seconds out of tv_nsec so the timespec stays valid for
                    // clock_nanosleep.
                    while (next.tv_nsec >= 1000000000L) {
                        next.tv_nsec -= 1000000000L;
                        ++next.tv_sec;
                    }
                    // With absolute deadlines, a slow block shortens the next sleep instead of
                    // shifting every later block.
                    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
                }
                // The last block may be short: it holds only the samples left after i.
                onBlock(m_clip.samples.data() + i, std::min(nBlock, m_clip.samples.size() - i));
            }
            // Empty text means the recording ran to its end. When Stop ended the loop, onEnd is
            // not called.
            if (!m_bStop && onEnd) onEnd("");
        });
        return true;
    }

    void Stop() override
    {
        m_bStop = true;
        // The join is skipped when Stop runs on the feed thread itself, for example from a
        // callback, because a thread cannot join itself.
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    }

private:
    AudioClip m_clip;
    AudioInputOptions m_options;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// Owns the PCM handle and closes it in the destructor after Stop.
class AlsaInput : public AudioInput {
public:
    AlsaInput(snd_pcm_t* pPcm, std::string choice) : m_pPcm(pPcm), m_choice(std::move(choice)) {}
    ~AlsaInput() override
    {
        Stop();
        snd_pcm_close(m_pPcm);
    }
    int SampleRate() const override { return kCaptureRate; }

    bool Start(BlockFn onBlock, EndFn onEnd, std::string* pError) override
    {
        Stop();
        // Preparing is required because Stop's snd_pcm_drop leaves the stream stopped.
        if (const int err = snd_pcm_prepare(m_pPcm); err < 0) {
            if (pError) *pError = Reason(m_choice, snd_strerror(err));
            return false;
        }
        m_bStop = false;
        m_thread = std::thread([this, onBlock = std::move(onBlock), onEnd = std::move(onEnd)] {
            // 441 frames of 16-bit samples per read, which is 10 ms at 44100 Hz.
            std::vector<std::int16_t> frames(kCaptureRate / 100);
            std::vector<float> samples(frames.size());
            while (!m_bStop) {
                snd_pcm_sframes_t n = snd_pcm_readi(m_pPcm, frames.data(), frames.size());
                // Overrun, suspend and interrupted reads are recovered quietly; if recovery fails,
                // n stays negative.
                if (n == -EPIPE || n == -ESTRPIPE || n == -EINTR) n = snd_pcm_recover(m_pPcm, static_cast<int>(n), 1);
                if (n < 0) {
                    // Unplugged or taken away: tell the owner once and stop.
                    if (!m_bStop && onEnd) onEnd(Reason(m_choice, snd_strerror(static_cast<int>(n))));
                    return;
                }
                // Example: -32768 maps to -1.0 and 32767 to about 0.99997.
                for (snd_pcm_sframes_t i = 0; i < n; ++i) samples[i] = frames[i] / 32768.0f;
                onBlock(samples.data(), static_cast<std::size_t>(n));
            }
        });
        return true;
    }

    void Stop() override
    {
        m_bStop = true;
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
            snd_pcm_drop(m_pPcm);  // wakes a read that is waiting
            m_thread.join();
        }
    }

private:
    snd_pcm_t* m_pPcm;
    std::string m_choice;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// Discards ALSA's own error printing; failures reach the caller through pError instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::unique_ptr<AudioInput> OpenAlsa(const std::string& choice, const std::string& device, std::string* pError)
{
    // The handler is set for the whole process, not just this device.
    snd_lib_error_set_handler(QuietAlsa);
    snd_pcm_t* pPcm = nullptr;
    int err = snd_pcm_open(&pPcm, device.c_str(), SND_PCM_STREAM_CAPTURE, 0);
    // Mono S16_LE interleaved at 44100 Hz, with software resampling allowed.
    if (err >= 0)
        err = snd_pcm_set_params(pPcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kCaptureRate, 1,
                                 kCaptureLatencyUs);
    if (err < 0) {
        // The handle is closed when opening succeeded but setting the parameters failed.
        if (pPcm) snd_pcm_close(pPcm);
        if (pError) *pError = Reason(choice, snd_strerror(err));
        return nullptr;
    }
    return std::make_unique<AlsaInput>(pPcm, choice);
}

}  // namespace

std::unique_ptr<AudioInput> OpenAudioInput(const std::string& chosen, const AudioInputOptions& options, std::string* pError)
{
    // An empty choice falls back to MIRVANTA_AUDIO_IN when it is set and not empty, else to
    // "alsa".
    std::string choice = chosen;
    if (choice.empty()) {
        const char* env = std::getenv("MIRVANTA_AUDIO_IN");
        choice = env && *env ? env : "alsa";
    }
    // Splits at the first colon only. Example: "alsa:hw:1" gives kind "alsa" and device "hw:1".
    const std::size_t colon = choice.find(':');
    const std::string kind = choice.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : choice.substr(colon + 1);
    // Only the kind is checked, so "null:anything" also gives the null input.
    if (kind == "null") return std::make_unique<NullInput>();
    if (kind == "alsa") return OpenAlsa(choice, arg.empty() ? "default" : arg, pError);
    // "wav" with no path falls through to the "unknown input" error.
    if (kind == "wav" && !arg.empty()) {
        AudioClip clip;
        std::string why;
        if (!ReadWavFile(arg, clip, &why)) {
            if (pError) *pError = Reason(choice, why);
            return nullptr;
        }
        return std::make_unique<WavInput>(std::move(clip), options);
    }
    if (pError) *pError = Reason(choice, "unknown input");
    return nullptr;
}
