#pragma once
// A rendered WAV file: 16-bit stereo samples written as they come, through the safe save, so the
// file appears whole, its header stating its length, or not at all.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CSaveFile;

namespace mm {

// The most sample bytes a WAV header can state (its sizes are 32 bits), whole frames only.
constexpr std::uint64_t kWavMaxDataBytes = (0xFFFFFFFFull - 36) / 4 * 4;

// Where rendered frames go. Virtual, so the FluidSynth module writes into the program's file
// without holding its code.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void Append(const short* pFrames, std::size_t nFrames) = 0;
    virtual void Finish() = 0;
};

class WavWriter : public FrameSink {
public:
    // nMaxDataBytes: where the file stops (tests use a small one).
    WavWriter(std::string path, int nSampleRateHz, std::uint64_t nMaxDataBytes = kWavMaxDataBytes);
    ~WavWriter() override;  // without Finish nothing is written
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with the reason in *pError when the file cannot be written at all.
    bool Open(std::string* pError);
    // Interleaved left/right frames. After a failure or at the limit nothing more is written and
    // the reason goes to the output failures (TakeOutputFailure). A termination signal that came
    // meanwhile finishes the file and then ends the program as the signal would have.
    void Append(const short* pFrames, std::size_t nFrames) override;
    // Writes the header and puts the file in place; nothing after a write failed.
    void Finish() override;

private:
    void Fail(const std::string& reason);
    void RestoreSignals();

    std::string m_strPath;
    int m_nSampleRateHz;
    std::uint64_t m_nMaxDataBytes;
    std::unique_ptr<CSaveFile> m_file;
    std::uint64_t m_nDataBytes = 0;
    bool m_bFailed = false;
    bool m_bFull = false;
    bool m_bSignalsTaken = false;
};

// What went wrong with an output since the last call (empty when nothing did), then forgets it.
// A write failure happens long after the output opened, where nothing can answer it: the program
// or the tool reports it when the output closes.
std::string TakeOutputFailure();

}  // namespace mm
