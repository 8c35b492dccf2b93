// The outputs that write files: nothing at all, a text log of every message, and the WAV file the
// synthesiser renders into.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <span>
#include <utility>

#include "platform/core/File.h"
#include "platform/core/FileSave.h"
#include "platform/mm/Clock.h"
#include "platform/mm/Midi.h"
#include "platform/mm/MidiOutput.h"
#include "platform/mm/WavFile.h"

namespace mm {
namespace {

// The 12-byte RIFF part, the 24-byte fmt chunk and the 8-byte data chunk header that WavHeader
// fills at offsets 0 to 43.
constexpr std::size_t kWavHeaderBytes = 44;
// Open takes over these signals only while they still have their default action.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Failures from writers, joined by newlines, which TakeOutputFailure hands over and clears.
std::mutex g_failureMutex;
std::string g_failure;
// Written only by NoteEndSignal and read in Append, away from the handler; volatile sig_atomic_t
// is what a signal handler may write to.
volatile sig_atomic_t g_nEndSignal = 0;

void ReportOutputFailure(const std::string& reason)
{
    std::lock_guard lock(g_failureMutex);
    g_failure += (g_failure.empty() ? "" : "\n") + reason;
}

void NoteEndSignal(int nSignal) { g_nEndSignal = nSignal; }

// Little-endian: PutLE(p, 0x12345678, 4) stores 78 56 34 12.
void PutLE(BYTE* p, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i) p[i] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
}

// 16-bit stereo PCM, so a frame is 4 bytes and 44100 Hz gives a byte rate of 176400. The RIFF size
// is 36 plus the data bytes, which is the file less its first 8 bytes. Open writes it with sizes
// of 0 and Finish writes it again over the start.
std::array<BYTE, kWavHeaderBytes> WavHeader(int nSampleRateHz, std::uint32_t nDataBytes)
{
    std::array<BYTE, kWavHeaderBytes> h {};
    auto text = [&](int at, const char* s) { std::copy(s, s + 4, h.begin() + at); };
    text(0, "RIFF");
    PutLE(&h[4], 36 + nDataBytes, 4);
    text(8, "WAVE");
    text(12, "fmt ");
    PutLE(&h[16], 16, 4);
    PutLE(&h[20], 1, 2);  // PCM
    PutLE(&h[22], 2, 2);  // stereo
    PutLE(&h[24], static_cast<std::uint32_t>(nSampleRateHz), 4);
    PutLE(&h[28], static_cast<std::uint32_t>(nSampleRateHz) * 4, 4);
    PutLE(&h[32], 4, 2);
    PutLE(&h[34], 16, 2);
    text(36, "data");
    PutLE(&h[40], nDataBytes, 4);
    return h;
}

class NullSink : public MidiSink {
public:
    bool Short(unsigned char, unsigned char, unsigned char) override { return true; }
    bool Long(const unsigned char*, std::size_t) override { return true; }
    bool Reset() override { return true; }
};

// One line a message: the time in ms on the layer's clock, then the bytes in hex.
class RecordSink : public MidiSink {
public:
    explicit RecordSink(std::FILE* f) : m_file(f) {}
    ~RecordSink() override { std::fclose(m_file); }
    RecordSink(const RecordSink&) = delete;
    RecordSink& operator=(const RecordSink&) = delete;

    bool Short(unsigned char status, unsigned char data1, unsigned char data2) override
    {
        // A status with one data byte logs two bytes, so data2 is not printed.
        if (midi::DataBytes(status) == 1)
            std::fprintf(m_file, "%.3f %02X %02X\n", NowMs(), status, data1);
        else
            std::fprintf(m_file, "%.3f %02X %02X %02X\n", NowMs(), status, data1, data2);
        return true;
    }
    bool Long(const unsigned char* pBytes, std::size_t nLength) override
    {
        std::fprintf(m_file, "%.3f", NowMs());
        for (std::size_t i = 0; i < nLength; ++i) std::fprintf(m_file, " %02X", pBytes[i]);
        std::fputc('\n', m_file);
        return true;
    }
    bool Reset() override
    {
        // Flushes so that a reader of the growing log sees everything up to the reset.
        std::fprintf(m_file, "%.3f reset\n", NowMs());
        std::fflush(m_file);
        return true;
    }

private:
    std::FILE* m_file;
};

}  // namespace

std::unique_ptr<MidiSink> MakeNullSink() { return std::make_unique<NullSink>(); }

std::unique_ptr<MidiSink> MakeRecordSink(const std::string& path, std::string* pError)
{
    if (path.empty()) {
        *pError = "record needs a file: record:PATH";
        return nullptr;
    }
    // A log is read while it grows, so it is written in place; but only into a regular file.
    CFileException e(CFileException::none, path.c_str());
    // "-" writes to a copy of standard output, so fclose in the destructor closes only the copy.
    const int fd = path == "-" ? ::dup(1) : OpenRegularFile(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, &e);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (!f) {
        if (fd >= 0) ::close(fd);
        *pError = "cannot write " + path + " (" + e.Reason() + ")";
        return nullptr;
    }
    return std::make_unique<RecordSink>(f);
}

std::string TakeOutputFailure()
{
    std::lock_guard lock(g_failureMutex);
    return std::exchange(g_failure, std::string());
}

WavWriter::WavWriter(std::string path, int nSampleRateHz, std::uint64_t nMaxDataBytes)
    : m_strPath(std::move(path)), m_nSampleRateHz(nSampleRateHz), m_nMaxDataBytes(nMaxDataBytes)
{
}

// Without an earlier Finish the header still holds the sizes of 0 that Open wrote.
WavWriter::~WavWriter()
{
    m_file.reset();
    RestoreSignals();
}

bool WavWriter::Open(std::string* pError)
{
    try {
        m_file = std::make_unique<CSaveFile>(m_strPath.c_str());
        // Writes the header first so the data begins at byte 44; its sizes are filled in by
        // Finish.
        m_file->Write(WavHeader(m_nSampleRateHz, 0));
    } catch (const CFileException& e) {
        m_file.reset();
        *pError = "cannot write " + m_strPath + " (" + e.Reason() + ")";
        return false;
    }
    // Where nobody else handles the end signals (the tool), the file is finished before the end.
    for (int sig : kEndSignals) {
        struct sigaction old {};
        // A signal that already has a handler, or whose action cannot be read, is left alone.
        // SA_RESTART lets system calls that the signal interrupts carry on.
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = NoteEndSignal;
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
        m_bSignalsTaken = true;
    }
    return true;
}

void WavWriter::Append(const short* pFrames, std::size_t nFrames)
{
    if (m_file && !m_bFailed && !m_bFull) {
        std::uint64_t nBytes = static_cast<std::uint64_t>(nFrames) * 4;
        // The data is cut to the room left: with a cap of 100 bytes, 96 written and 8 frames (32
        // bytes) coming in, 4 bytes are written, m_bFull is set and later calls write nothing.
        if (nBytes > m_nMaxDataBytes - m_nDataBytes) {
            nBytes = m_nMaxDataBytes - m_nDataBytes;
            m_bFull = true;
            ReportOutputFailure(m_strPath + ": the rendering stopped at the largest size a WAV file can have");
        }
        try {
            m_file->Write(std::span(reinterpret_cast<const BYTE*>(pFrames), static_cast<std::size_t>(nBytes)));
            m_nDataBytes += nBytes;
        } catch (const CFileException& e) {
            Fail(e.Reason());
        }
    }
    // The signal is handled here, outside the handler: the header is completed, the default action
    // is put back and the signal is raised again, so the process ends as it would have.
    if (const int sig = g_nEndSignal) {
        Finish();
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
}

void WavWriter::Finish()
{
    if (m_file && !m_bFailed) {
        try {
            m_file->WriteAt(0, WavHeader(m_nSampleRateHz, static_cast<std::uint32_t>(m_nDataBytes)));
            m_file->Commit();
        } catch (const CFileException& e) {
            Fail(e.Reason());
        }
    }
    m_file.reset();
    RestoreSignals();
}

void WavWriter::RestoreSignals()
{
    // exchange turns the second call, from the destructor after Finish, into a no-op.
    if (!std::exchange(m_bSignalsTaken, false)) return;
    for (int sig : kEndSignals) {
        struct sigaction old {};
        // Only a signal still pointing at NoteEndSignal is reset, so a handler that someone
        // installed later stays.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == NoteEndSignal) ::signal(sig, SIG_DFL);
    }
}

void WavWriter::Fail(const std::string& reason)
{
    // Once set, Append and Finish write nothing more, so the header is never written over a file
    // that is gone.
    m_bFailed = true;
    m_file.reset();  // the old file, if any, stays
    ReportOutputFailure("cannot write " + m_strPath + " (" + reason + ")");
}

}  // namespace mm
