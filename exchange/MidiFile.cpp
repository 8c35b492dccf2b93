/*
 * Parses a Standard MIDI File into an SmfFile. ReadSmf checks the header and walks the chunks,
 * giving each MTrk body to one TrackReader that is reused for every track. The reader decodes
 * delta times, running status, and meta and sysex events. It pairs note-ons with note-offs by
 * channel and key, and files finished notes into one SmfVoice for each channel of the track. The
 * seen-flags, the note count and the output's tempo persist across tracks, so tempo, time and key
 * come from the first such event in the file, and the note limit counts the whole file.
 */
#include "exchange/MidiFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/CString.h"
#include "platform/mm/Midi.h"
#include "res/Texts.h"

namespace {

constexpr int kDrumChannel = 9;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaTimeSignature = 0x58;
constexpr std::uint8_t kMetaKeySignature = 0x59;
// Far past any real piece; keeps sums of deltas from growing without bound.
constexpr long long kMaxTick = 1LL << 40;

// Reads n bytes most significant first, for example 0x07 0xA1 0x20 as 500000.
std::uint32_t BigEndian(const std::uint8_t* p, int n)
{
    std::uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | p[k];
    return v;
}

class TrackReader {
public:
    explicit TrackReader(SmfFile& out) : m_out(out) {}

    // False when the file holds more notes than the import takes.
    bool Read(const std::uint8_t* p, std::size_t n, int nTrack)
    {
        // Per-track state is reset here; m_first marks where this track's voices begin, so the
        // closing pass touches only those.
        m_nTrack = nTrack;
        m_first = m_out.voices.size();
        m_voiceOf.fill(-1);
        m_program.fill(-1);
        for (auto& keys : m_open)
            for (auto& starts : keys) starts.clear();
        std::string name;
        long long t = 0;
        std::uint8_t status = 0;
        std::size_t i = 0;
        while (i < n) {
            std::size_t used = 0;
            // Delta times accumulate, and the clamp stops a long run of huge deltas from
            // overflowing.
            t = std::min(t + midi::ReadVarLen(p + i, n - i, &used), kMaxTick);
            i += used;
            // A delta with no event after it ends the track.
            if (i >= n) break;
            const std::uint8_t b = p[i];
            if (b == midi::kMeta || b == midi::kSysEx || b == midi::kSysExEnd) {
                // Meta events carry a type byte after the status; sysex events do not.
                const std::uint8_t type = b == midi::kMeta && i + 1 < n ? p[i + 1] : 0;
                i = std::min(i + (b == midi::kMeta ? 2 : 1), n);
                // The event length is limited to the bytes left, so skipping it never passes the
                // track's end.
                const std::size_t len = std::min<std::size_t>(midi::ReadVarLen(p + i, n - i, &used), n - i - used);
                i += used;
                if (b == midi::kMeta) {
                    if (type == midi::kMetaEndOfTrack) break;
                    // Only the first track-name event names the track.
                    if (type == kMetaTrackName && name.empty()) name.assign(reinterpret_cast<const char*>(p + i), len);
                    Meta(type, p + i, len);
                }
                i += len;
                continue;
            }
            // A status byte is remembered for running status, so later data bytes with no status
            // reuse it.
            if (b & 0x80) {
                status = b;
                ++i;
            } else if (!status) {
                ++i;  // data with no status to belong to
                continue;
            }
            if (status >= 0xF0) break;  // a system message has no place in a file
            const int nData = midi::DataBytes(status);
            // An event cut short by the track's end stops reading.
            if (i + nData > n) break;
            const int d1 = p[i] & 0x7F, d2 = nData == 2 ? p[i + 1] & 0x7F : 0;
            i += static_cast<std::size_t>(nData);
            // Channel returns false only when the file's note limit is exceeded, which aborts the
            // whole read.
            if (!Channel(status, d1, d2, t)) return false;
        }
        // Notes still held when the track ends end there.
        for (int ch = 0; ch < 16; ++ch)
            for (int key = 0; key < 128; ++key)
                for (long long start : m_open[ch][key]) {
                    // Counted as unmatched and ended at the track's last tick, but given at least
                    // one tick.
                    ++m_out.nUnmatched;
                    Add(ch, {start, std::max(t, start + 1), key});
                }
        for (std::size_t v = m_first; v < m_out.voices.size(); ++v) {
            SmfVoice& voice = m_out.voices[v];
            voice.strName = name;
            voice.nProgram = m_program[voice.nChannel];
            // Notes are added when they end, not when they start, so each voice is sorted by
            // start, then key.
            std::sort(voice.notes.begin(), voice.notes.end(), [](const SmfNote& a, const SmfNote& b) {
                return a.nStart != b.nStart ? a.nStart < b.nStart : a.nKey < b.nKey;
            });
        }
        return m_nNotes <= kMaxSmfNotes;
    }

private:
    bool Channel(std::uint8_t status, int d1, int d2, long long t)
    {
        const int ch = status & 0x0F;
        const std::uint8_t kind = midi::Kind(status);
        if (kind == midi::kProgramChange) {
            // Only the first program change of each channel within the track counts.
            if (m_program[ch] < 0) m_program[ch] = d1;
            return true;
        }
        const bool bOn = kind == midi::kNoteOn && d2 > 0;
        // A note-on with velocity 0 is a note-off.
        const bool bOff = kind == midi::kNoteOff || (kind == midi::kNoteOn && d2 == 0);
        if (ch == kDrumChannel) {
            // Drum notes are counted for the report but never kept.
            m_out.nDrumNotes += bOn;
            return true;
        }
        std::vector<long long>& starts = m_open[ch][d1];
        if (bOn) {
            if (++m_nNotes > kMaxSmfNotes) return false;
            starts.push_back(t);
        } else if (bOff && !starts.empty()) {
            // The earliest held note of the key ends first; a note of no length is no note.
            const long long start = starts.front();
            starts.erase(starts.begin());
            // An off at the same tick as its on gives no note.
            if (t > start) Add(ch, {start, t, d1});
        }
        return true;
    }

    void Add(int ch, const SmfNote& note)
    {
        // A channel gets a voice only when its first note is complete, so every voice holds at
        // least one note.
        if (m_voiceOf[ch] < 0) {
            m_voiceOf[ch] = static_cast<int>(m_out.voices.size());
            m_out.voices.push_back({m_nTrack, ch, -1, {}, {}});
        }
        m_out.voices[m_voiceOf[ch]].notes.push_back(note);
    }

    void Meta(std::uint8_t type, const std::uint8_t* d, std::size_t len)
    {
        if (type == midi::kMetaTempo && len >= 3 && m_out.nTempo < 0) {
            const std::uint32_t us = BigEndian(d, 3);
            // Microseconds per quarter to quarters per minute, for example 500000 gives 120,
            // clamped to 1..999.
            if (us > 0) m_out.nTempo = std::clamp(static_cast<int>(std::lround(60000000.0 / us)), 1, 999);
        } else if (type == kMetaTimeSignature && len >= 2 && !m_bTimeSeen) {
            m_bTimeSeen = true;
            // The denominator is stored as a power of two, for example 3 gives 8. Out-of-range
            // values leave the defaults, yet still mark the signature as seen.
            if (d[0] >= 1 && d[0] <= 127 && d[1] <= 5) m_out.nBeats = d[0], m_out.nBeatUnit = 1 << d[1];
        } else if (type == kMetaKeySignature && len >= 1 && !m_bKeySeen) {
            m_bKeySeen = true;
            // The signed byte gives sharps as positive and flats as negative, clamped to seven
            // either way.
            m_out.nFifths = std::clamp(static_cast<int>(static_cast<std::int8_t>(d[0])), -7, 7);
        }
    }

    SmfFile& m_out;
    bool m_bTimeSeen = false;
    bool m_bKeySeen = false;
    int m_nTrack = 0;
    std::size_t m_first = 0;
    int m_nNotes = 0;
    std::array<int, 16> m_voiceOf{};
    std::array<int, 16> m_program{};
    // For each channel and key, the starts of notes still held, oldest first.
    std::array<std::array<std::vector<long long>, 128>, 16> m_open;  // starts of held notes
};

// Formats the message with its value into error and returns false, so callers can return its
// result directly.
bool Refuse(std::string& error, const ScrambledText& what, int nValue = 0)
{
    CString s;
    s.Format(what.Get(), nValue);
    error = s.str();
    return false;
}

}  // namespace

bool ReadSmf(std::string_view bytes, SmfFile& out, std::string& error)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n > kMaxSmfBytes) return Refuse(error, txtXmlTooBig);
    // Requires the header tag and a header length of at least 6, so format, track count and
    // division can be read.
    if (n < 14 || bytes.substr(0, 4) != "MThd" || BigEndian(p + 4, 4) < 6) return Refuse(error, txtSmfNotMidi);
    out.nFormat = static_cast<int>(BigEndian(p + 8, 2));
    const std::uint32_t division = BigEndian(p + 12, 2);
    if (out.nFormat > 1) return Refuse(error, txtSmfFormat, out.nFormat);
    // A division with its top bit set is a timecode, not ticks per quarter; zero would leave no
    // tick size.
    if (division & 0x8000 || division == 0) return Refuse(error, txtSmfTimecode);
    out.nTicksPerQuarter = static_cast<int>(division);
    // The reader holds 16 by 128 vectors; creating it with make_unique keeps that table off the
    // stack.
    auto reader = std::make_unique<TrackReader>(out);
    // The first chunk follows the header, whose size comes from its own length field.
    std::size_t pos = 8 + BigEndian(p + 4, 4);
    for (int nTrack = 0; pos + 8 <= n && nTrack < kMaxSmfTracks;) {
        // A chunk claiming more bytes than remain is cut to what the file holds.
        const std::size_t len = std::min<std::size_t>(BigEndian(p + pos + 4, 4), n - pos - 8);
        if (bytes.substr(pos, 4) == "MTrk" && !reader->Read(p + pos + 8, len, nTrack++))
            return Refuse(error, txtXmlTooManyNotes, kMaxSmfNotes);
        pos += 8 + len;  // chunks of other kinds are skipped
    }
    // A file with only drums, or with no complete notes, is refused.
    if (out.voices.empty()) return Refuse(error, txtXmlNoNotes);
    return true;
}
