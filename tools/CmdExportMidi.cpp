// export-midi FILE OUT.mid: the compiled track as a Standard MIDI File of type 0 that any player
// plays as the program does: the song's tempo and program first, half-speed cues doubled into
// tempo changes, the octave shift applied to the keys. The private hand pictures are left out.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "document/MirvantaDoc.h"
#include "platform/core/FileSave.h"
#include "platform/mm/Midi.h"
#include "playback/MidiTrack.h"
#include "playback/TrackFormat.h"
#include "tools/ToolCommon.h"

namespace {

// Builds the body of one MTrk chunk; each write starts with its delta time in MIDI variable-length
// form.
class SmfTrackWriter {
public:
    void Event(std::uint32_t nDelta, std::initializer_list<int> bytes)
    {
        VarLen(nDelta);
        for (int b : bytes) m_out.push_back(static_cast<BYTE>(b));
    }
    void Raw(std::uint32_t nDelta, const BYTE* p, std::size_t n)
    {
        VarLen(nDelta);
        m_out.insert(m_out.end(), p, p + n);
    }
    // A tempo meta event holds microseconds per quarter in three big-endian bytes: 120 bpm gives
    // 500000, written as 07 A1 20.
    void Tempo(std::uint32_t nDelta, int usPerQuarter)
    {
        Event(nDelta, {midi::kMeta, midi::kMetaTempo, 0x03, (usPerQuarter >> 16) & 0xFF, (usPerQuarter >> 8) & 0xFF,
                       usPerQuarter & 0xFF});
    }
    const std::vector<BYTE>& Bytes() const { return m_out; }

private:
    void VarLen(std::uint32_t n)
    {
        std::uint8_t buf[midi::kMaxVarLenBytes];
        const int k = midi::WriteVarLen(n, buf);
        m_out.insert(m_out.end(), buf, buf + k);
    }
    std::vector<BYTE> m_out;
};

// Reads the compiled track and writes what a standard player understands.
std::vector<BYTE> ConvertTrack(const CMidiTrack& track, int nTempo, int nProgram)
{
    const std::vector<BYTE>& b = track.m_events;
    const std::size_t nEnd = std::min<std::size_t>(track.m_nLength, b.size());
    // A tempo of 0 or less falls back to 120 bpm.
    const int usPerQuarter = 60000000 / (nTempo > 0 ? nTempo : 120);
    SmfTrackWriter w;
    w.Tempo(0, usPerQuarter);
    // The program number is masked with kMaxDataByte so that it fits one data byte.
    w.Event(0, {midi::kProgramChange, nProgram & midi::kMaxDataByte});
    std::size_t i = 0;
    // Reads a variable-length number at i and moves i past it, never reading beyond nEnd.
    auto varlen = [&] {
        std::size_t nUsed = 0;
        const std::uint32_t v = midi::ReadVarLen(b.data() + i, nEnd - i, &nUsed);
        i += nUsed;
        return v;
    };
    // Kept between events for running status: an event that starts with a data byte reuses the
    // last status byte.
    BYTE status = 0;
    std::uint32_t nDelta = 0;  // carried over the events left out
    // The compiled track waits a song tick before its first event; the file's music starts at once.
    for (bool bLead = true; i < nEnd; bLead = false) {
        const std::uint32_t nStep = varlen();
        // Deltas add up over events that are left out, and the sum is capped at the largest value
        // the variable-length form can hold.
        nDelta = std::min(nDelta + (bLead ? 0 : nStep), midi::kMaxVarLen);
        // A delta at the very end, with no event after it, ends the track.
        if (i >= nEnd) break;
        const std::size_t start = i;
        if (b[i] == midi::kMeta || b[i] == midi::kSysEx) {
            const bool bMeta = b[i] == midi::kMeta;
            // A meta event skips its marker and type byte, a SysEx event only its marker, before
            // the length is read; both are clamped to the end.
            i = std::min(i + (bMeta ? 2 : 1), nEnd);
            const std::size_t nLen = varlen();
            const std::size_t data = i;
            i = std::min(i + nLen, nEnd);
            // The hand picture is dropped, and its delta carries over into the next event written.
            if (!bMeta && data < i && b[data] == track::kDisplayTag) continue;  // the hand picture
            // The event is copied unchanged, from its marker through its data.
            w.Raw(nDelta, &b[start], i - start);
            nDelta = 0;
            // A cue tagged normal or half speed is followed at once by a tempo event: half speed
            // doubles the microseconds per quarter, so 500000 becomes 1000000, that is 120 bpm
            // heard as 60.
            const bool bCue = bMeta && b[start + 1] == midi::kMetaCue && data < i;
            if (bCue && (b[data] == track::kCueNormalSpeed || b[data] == track::kCueHalfSpeed))
                w.Tempo(0, b[data] == track::kCueHalfSpeed ? usPerQuarter * 2 : usPerQuarter);
            continue;
        }
        if (b[i] >= 0x80) status = b[i++];
        const std::size_t nData = static_cast<std::size_t>(midi::DataBytes(status));
        // A data byte before any status byte, or an event cut off by the end, stops the
        // conversion.
        if (!status || i + nData > nEnd) break;
        // Widened so that adding the octave shift cannot overflow. A key moved outside
        // 0..kMaxDataByte is dropped: key 120 with a shift of +1 becomes 132 and is left out, with
        // its delta carried over.
        long long data1 = b[i];
        const int data2 = nData == 2 ? b[i + 1] : 0;
        i += nData;
        if (midi::CarriesKey(status)) {
            data1 += 12LL * g_nOctaveShift.load();
            if (data1 < 0 || data1 > midi::kMaxDataByte) continue;
        }
        // The output always writes the status byte and never uses running status.
        if (nData == 2)
            w.Event(nDelta, {status, static_cast<int>(data1), data2});
        else
            w.Event(nDelta, {status, static_cast<int>(data1)});
        nDelta = 0;
    }
    return w.Bytes();
}

// Appends the low n bytes of v, most significant first: v = 6 with n = 4 gives 00 00 00 06.
void PutBE(std::string& out, std::uint32_t v, int n)
{
    for (int k = n - 1; k >= 0; --k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

}  // namespace

int CmdExportMidi(const ToolArgs& args)
{
    if (args.size() != 2) {
        std::cerr << "usage: mirvanta-tool export-midi FILE OUT.mid\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    doc.CompileSong();
    const std::vector<BYTE> track = ConvertTrack(*doc.Transport().Player().TrackAt(0), doc.Tempo(), doc.m_nProgram);
    // The MThd chunk: length 6, then the format, the track count and the ticks per quarter, each
    // two bytes.
    std::string out = "MThd";
    PutBE(out, 6, 4);
    PutBE(out, 0, 2);  // one track
    PutBE(out, 1, 2);
    PutBE(out, kMidiTicksPerQuarter, 2);
    out += "MTrk";
    // The chunk length is the byte count of the converted events.
    PutBE(out, static_cast<std::uint32_t>(track.size()), 4);
    out.append(track.begin(), track.end());
    std::string why;
    // On failure SaveFileContents fills why, which is printed with the path.
    if (!SaveFileContents(args[1], out, &why)) {
        std::cerr << "mirvanta-tool: cannot write " << args[1] << " (" << why << ")\n";
        return 1;
    }
    return 0;
}
