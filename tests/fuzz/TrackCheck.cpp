/*
 * Walks a compiled track item by item against the rules in the header, and aborts the fuzz targets
 * on the first fault. TrackReader holds a reference to the bytes and a position into them; Check
 * moves that position through VarLen and Skip, and Fault names the first problem with its offset.
 * CompileAndCheck compiles the document and checks its first track.
 */
#include "tests/fuzz/TrackCheck.h"

#include <cstdio>
#include <cstdlib>

#include "document/MirvantaDoc.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"

namespace {

constexpr std::size_t kMaxDeltaBytes = 4;

class TrackReader {
public:
    explicit TrackReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}

    // Each item is a delta time, then a meta event, a system-exclusive message or a three-byte
    // note message. Example: 00 FF 2F 00 reads delta 0, meta type 0x2F, length 0, ending at offset
    // 4 = size, so the result is "".
    std::string Check()
    {
        while (m_pos < m_bytes.size()) {
            const std::size_t at = m_pos;
            if (!VarLen()) return Fault("a delta time longer than four bytes", at);
            if (m_pos >= m_bytes.size()) return Fault("a delta time without an item", at);
            const BYTE first = m_bytes[m_pos];
            if (first == 0xFF) {
                if (m_pos + 2 > m_bytes.size()) return Fault("a cut meta event", at);
                const BYTE type = m_bytes[m_pos + 1];
                m_pos += 2;
                if (!Skip()) return Fault("a meta event past the end", at);
                if (type == 0x2F) return m_pos == m_bytes.size() ? "" : Fault("bytes after the end of track", m_pos);
            } else if (first == 0xF0) {
                ++m_pos;
                if (!Skip()) return Fault("a system-exclusive message past the end", at);
            } else if (first == 0x80 || first == 0x90 || first == 0x81) {
                if (m_pos + 3 > m_bytes.size()) return Fault("a cut note message", at);
                // OR-ing the two data bytes tests both high bits in one check.
                if ((m_bytes[m_pos + 1] | m_bytes[m_pos + 2]) & 0x80) return Fault("a data byte above 0x7F", at);
                m_pos += 3;
            } else {
                return Fault("an item the compiler never writes", at);
            }
        }
        // An empty track, or one whose bytes run out, lacks the end of track.
        return Fault("no end of track", m_pos);
    }

private:
    // A variable-length quantity of at most four bytes; false for a longer one.
    bool VarLen(std::size_t* pValue = nullptr)
    {
        std::size_t value = 0;
        // Example: 81 00 gives (1 << 7) | 0 = 128 in two bytes. A quantity cut off by the end
        // still returns true; the caller's own bounds check catches it.
        for (std::size_t n = 1; m_pos < m_bytes.size(); ++n) {
            const BYTE b = m_bytes[m_pos++];
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) break;
            if (n == kMaxDeltaBytes) return false;
        }
        if (pValue) *pValue = value;
        return true;
    }
    // A length and the bytes it counts.
    bool Skip()
    {
        std::size_t n = 0;
        // Comparing n with the bytes left, rather than adding it to m_pos, keeps a huge length
        // from wrapping; m_pos never passes the size here.
        if (!VarLen(&n) || n > m_bytes.size() - m_pos) return false;
        m_pos += n;
        return true;
    }
    static std::string Fault(const char* what, std::size_t at)
    {
        return std::string(what) + " at offset " + std::to_string(at);
    }

    // The vector must outlive the reader.
    const std::vector<BYTE>& m_bytes;
    std::size_t m_pos = 0;
};

}  // namespace

std::string CheckTrack(const std::vector<BYTE>& bytes) { return TrackReader(bytes).Check(); }

void CompileAndCheck(CMirvantaDoc& doc)
{
    doc.CompileSong();
    // Only track 0 is checked.
    const std::string fault = CheckTrack(doc.Transport().Player().TrackAt(0)->m_events);
    if (fault.empty()) return;
    std::fprintf(stderr, "malformed track: %s\n", fault.c_str());
    std::abort();
}
