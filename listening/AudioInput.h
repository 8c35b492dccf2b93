#pragma once
// Where the sound to listen to comes from: "alsa" (the default capture device), "alsa:DEVICE",
// "wav:PATH" (a recording fed as if live), or "null" (nothing).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class AudioInput {
public:
    // Samples as they arrive, mono -1..1, on the input's own thread.
    using BlockFn = std::function<void(const float* pSamples, std::size_t nCount)>;
    // The input stopped by itself: the end of a recording (empty text) or a failure (its reason).
    using EndFn = std::function<void(const std::string& why)>;

    virtual ~AudioInput() = default;
    virtual int SampleRate() const = 0;
    // Starts delivering; false with *pError set when it cannot.
    virtual bool Start(BlockFn onBlock, EndFn onEnd, std::string* pError) = 0;
    // Stops delivering and waits for the input's thread; no callback runs after it returns.
    virtual void Stop() = 0;
};

struct AudioInputOptions {
    // wav: in real time (as a live input would), or as fast as it can be read.
    bool bRealTime = true;
    int nBlockFrames = 441;
};

// The input named by choice (alsa, alsa:DEVICE, wav:PATH, null); empty: MIRVANTA_AUDIO_IN, else "alsa". Null with *pError set
// (naming the input and how to choose another) when it cannot open.
std::unique_ptr<AudioInput> OpenAudioInput(const std::string& choice, const AudioInputOptions& options, std::string* pError);
