// export-midi FILE OUT.mid: the compiled track as a Standard MIDI File of type 0 that any player
// plays as the program does: the song's tempo and program first, half-speed cues doubled into
// tempo changes, the octave shift applied to the keys. The private hand pictures are left out.
#include <fstream>
#include <iostream>
#include <vector>

#include "document/MirvantaDoc.h"
#include "playback/EventList.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"
#include "tools/ToolCommon.h"

namespace {

class SmfTrackWriter {
public:
    void Event(int nDelta, std::initializer_list<int> bytes)
    {
        VarLen(nDelta);
        for (int b : bytes) m_out.push_back(static_cast<BYTE>(b));
    }
    void Raw(int nDelta, const BYTE* p, std::size_t n)
    {
        VarLen(nDelta);
        m_out.insert(m_out.end(), p, p + n);
    }
    void Tempo(int nDelta, int usPerQuarter)
    {
        Event(nDelta, {0xFF, 0x51, 0x03, (usPerQuarter >> 16) & 0xFF, (usPerQuarter >> 8) & 0xFF, usPerQuarter & 0xFF});
    }
    const std::vector<BYTE>& Bytes() const { return m_out; }

private:
    void VarLen(int n)
    {
        unsigned char buf[5];
        const int k = WriteVarLen(static_cast<std::uint32_t>(n), buf);
        m_out.insert(m_out.end(), buf, buf + k);
    }
    std::vector<BYTE> m_out;
};

// Reads the compiled track and writes what a standard player understands.
std::vector<BYTE> ConvertTrack(const CMidiTrack& track, int nTempo, int nProgram)
{
    const std::vector<BYTE>& b = track.m_events;
    const int usPerQuarter = 60000000 / (nTempo > 0 ? nTempo : 120);
    SmfTrackWriter w;
    w.Tempo(0, usPerQuarter);
    w.Event(0, {0xC0, nProgram & 0x7F});
    std::size_t i = 0;
    auto varlen = [&] {
        int v = 0;
        while (i < track.m_nLength) {
            const BYTE x = b[i++];
            v = (v << 7) | (x & 0x7F);
            if (!(x & 0x80)) break;
        }
        return v;
    };
    int nDelta = 0;  // carried over the events left out
    BYTE status = 0;
    while (i < track.m_nLength) {
        nDelta += varlen();
        const std::size_t start = i;
        if (b[i] == 0xFF || b[i] == 0xF0) {
            const bool bMeta = b[i] == 0xFF;
            i += bMeta ? 2 : 1;
            const std::size_t nLen = static_cast<std::size_t>(varlen());
            const std::size_t data = i;
            i = std::min(i + nLen, static_cast<std::size_t>(track.m_nLength));
            if (!bMeta && nLen > 0 && b[data] == 0xFE) continue;  // the hand picture
            w.Raw(nDelta, &b[start], i - start);
            nDelta = 0;
            if (bMeta && b[start + 1] == 0x07 && nLen >= 1 && (b[data] == 0xA0 || b[data] == 0xA1))
                w.Tempo(0, b[data] == 0xA1 ? usPerQuarter * 2 : usPerQuarter);
            continue;
        }
        if (b[i] >= 0x80) status = b[i++];
        const BYTE kind = status & 0xF0;
        const std::size_t nData = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (!status || i + nData > track.m_nLength) break;
        int data1 = b[i];
        const int data2 = nData == 2 ? b[i + 1] : 0;
        i += nData;
        if (kind == 0x80 || kind == 0x90 || kind == 0xA0) {
            data1 += 12 * g_nOctaveShift;
            if (data1 < 0 || data1 > 127) continue;
        }
        if (nData == 2)
            w.Event(nDelta, {status, data1, data2});
        else
            w.Event(nDelta, {status, data1});
        nDelta = 0;
    }
    return w.Bytes();
}

void PutBE(std::ofstream& out, std::uint32_t v, int n)
{
    for (int k = n - 1; k >= 0; --k) out.put(static_cast<char>((v >> (8 * k)) & 0xFF));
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
    const std::vector<BYTE> track = ConvertTrack(*doc.m_pPlayer->TrackAt(0), doc.m_pPlayer->m_nTempo, doc.m_nProgram);
    std::ofstream out(args[1], std::ios::binary);
    out.write("MThd", 4);
    PutBE(out, 6, 4);
    PutBE(out, 0, 2);  // one track
    PutBE(out, 1, 2);
    PutBE(out, kMidiTicksPerQuarter, 2);
    out.write("MTrk", 4);
    PutBE(out, static_cast<std::uint32_t>(track.size()), 4);
    out.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
    if (!out) {
        std::cerr << "mirvanta-tool: cannot write " << args[1] << "\n";
        return 1;
    }
    return 0;
}
