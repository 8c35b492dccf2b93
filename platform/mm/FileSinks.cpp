// The outputs that need no synthesiser: nothing at all, and a text log of every message.
#include <unistd.h>

#include <cstdio>

#include "platform/mm/Clock.h"
#include "platform/mm/Midi.h"
#include "platform/mm/MidiOutput.h"

namespace mm {
namespace {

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
    std::FILE* f = path == "-" ? fdopen(dup(1), "w") : std::fopen(path.c_str(), "w");
    if (!f) {
        *pError = "cannot write " + path;
        return nullptr;
    }
    return std::make_unique<RecordSink>(f);
}

}  // namespace mm
