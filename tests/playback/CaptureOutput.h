#pragma once
// A MIDI output for tests that keeps every message with its time on the layer's clock.
#include <mutex>
#include <vector>

#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"

struct CapturedMessage {
    double dTimeMs;
    std::vector<unsigned char> bytes;  // "reset" is recorded as an empty message
};

class CaptureLog {
public:
    static CaptureLog& Instance()
    {
        static CaptureLog log;
        return log;
    }
    void Add(std::vector<unsigned char> bytes)
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({mm::NowMs(), std::move(bytes)});
    }
    std::vector<CapturedMessage> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_messages, {});
    }
    // Note-ons and note-offs only.
    std::vector<CapturedMessage> TakeNotes()
    {
        std::vector<CapturedMessage> notes;
        for (auto& m : Take())
            if (!m.bytes.empty() && ((m.bytes[0] & 0xE0) == 0x80)) notes.push_back(m);
        return notes;
    }

private:
    std::mutex m_mutex;
    std::vector<CapturedMessage> m_messages;
};

class CaptureSink : public mm::MidiSink {
public:
    bool Short(unsigned char s, unsigned char d1, unsigned char d2) override
    {
        CaptureLog::Instance().Add({s, d1, d2});
        return true;
    }
    bool Long(const unsigned char* p, std::size_t n) override
    {
        CaptureLog::Instance().Add(std::vector<unsigned char>(p, p + n));
        return true;
    }
    bool Reset() override
    {
        CaptureLog::Instance().Add({});
        return true;
    }
};

// Makes midiOutOpen use the capture output from now on.
inline void UseCaptureOutput()
{
    mm::RegisterOutput("capture", [](const std::string&, std::string*) { return std::make_unique<CaptureSink>(); });
    mm::SetOutputSpec("capture");
}
