// Turns the fingered song into the player's one MIDI track: note messages, a marker at every
// measure, a hand picture at every consistent time step, and half-speed cue points.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "playback/SongCompiler.h"

#include "platform/mm/Midi.h"
#include "playback/EventList.h"
#include "playback/HandTracker.h"
#include "playback/SongPlayer.h"
#include "playback/TrackFormat.h"
#include "song/Song.h"

namespace {

constexpr std::int64_t kSongTicksPerQuarter = 72;
constexpr std::size_t kInitialTrackBytes = 1024;
constexpr int kSoftVelocity = 80;
constexpr int kFullVelocity = 127;
constexpr int kSilentKey = 0x28;  // the key of the display-only note-off of a harmonic

// The MIDI ticks from one song time to a later one. A damaged song can step back in time (a
// measure of negative length), which is no wait at all; a wait beyond four bytes is cut short.
std::uint32_t MidiDelta(std::int64_t nFrom, std::int64_t nTo)
{
    if (nTo <= nFrom) return 0;
    const std::int64_t nTicks = (nTo - nFrom) * kMidiTicksPerQuarter / kSongTicksPerQuarter;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(nTicks, midi::kMaxVarLen));
}

class TrackWriter {
public:
    explicit TrackWriter(std::vector<BYTE>& bytes) : m_bytes(bytes) { m_bytes.reserve(kInitialTrackBytes); }

    void Byte(int b) { m_bytes.push_back(static_cast<BYTE>(b)); }
    void VarLen(std::uint32_t value)
    {
        std::uint8_t buf[midi::kMaxVarLenBytes];
        const int n = midi::WriteVarLen(value, buf);
        m_bytes.insert(m_bytes.end(), buf, buf + n);
    }
    void Marker(std::uint32_t nDelta, int nMeasure)
    {
        std::uint8_t number[midi::kMaxVarLenBytes];
        const int n = midi::WriteVarLen(static_cast<std::uint32_t>(nMeasure), number);
        VarLen(nDelta);
        Byte(midi::kMeta);
        Byte(midi::kMetaMarker);
        VarLen(static_cast<std::uint32_t>(n + 1));
        Byte(track::kMarkerTag);
        m_bytes.insert(m_bytes.end(), number, number + n);
    }
    void Cue(int nValue)
    {
        for (int b : {0x00, int{midi::kMeta}, int{midi::kMetaCue}, 0x01, nValue}) Byte(b);
    }
    void Display(std::uint32_t nDelta, const std::uint8_t (&display)[handblock::kBytes])
    {
        VarLen(nDelta);
        Byte(midi::kSysEx);
        Byte(handblock::kBytes + 1);
        Byte(track::kDisplayTag);
        m_bytes.insert(m_bytes.end(), display, display + handblock::kBytes);
    }

private:
    std::vector<BYTE>& m_bytes;
};

// Finger 1 and finger 4 bound the hand: a picture whose slots contradict the fret order, or that
// crowds the outer fingers into the wrong places at their fret, is not shown.
bool IsConsistent(const HandDisplay& hand)
{
    const FingerDisplay* f = hand.fingers;
    const int s1 = f[0].nSlot;
    if (s1 == 4 || s1 == 5 || s1 == 7 || s1 == 8 || s1 == 9) return false;
    for (int k = 1; k < 4; ++k) {
        const int s = f[k].nSlot;
        if (f[k].nFret < f[0].nFret) return false;
        if (f[k].nFret != f[0].nFret) continue;
        if (s1 == 2 || (s1 == 1 && s != 2) || (s1 == 3 && s != 4 && s != 5) || (s1 == 6 && s != 7 && s != 8 && s != 9))
            return false;
    }
    const int s4 = f[3].nSlot;
    if (s4 == 3 || s4 == 4 || s4 == 6 || s4 == 7 || s4 == 8) return false;
    for (int k = 0; k < 3; ++k) {
        const int s = f[k].nSlot;
        if (f[k].nFret > f[3].nFret) return false;
        if (f[k].nFret != f[3].nFret) continue;
        if (s4 == 1 || (s4 == 2 && s != 1) || (s4 == 5 && s != 3 && s != 4) || (s4 == 9 && s != 6 && s != 7 && s != 8))
            return false;
    }
    return true;
}

void WriteNote(TrackWriter& w, const PlayEvent& e)
{
    if (e.nHarmonicPhase == 2) {
        // A note-off on the second channel: the display-only events of a harmonic sound nothing.
        for (int b : {midi::kNoteOff | 1, kSilentKey, midi::kMaxDataByte}) w.Byte(b);
        return;
    }
    w.Byte(e.nKind == kEventOff ? midi::kNoteOff : midi::kNoteOn);
    // A capo can push a top note past the MIDI range; a data byte must stay below 0x80.
    w.Byte(std::clamp(e.nPitch & 0xFF, 0, midi::kMaxDataByte));
    w.Byte(e.nKind == kEventSoftOn ? kSoftVelocity : kFullVelocity);
}

}  // namespace

std::vector<BYTE> CompileTrack(CSong& song)
{
    std::vector<BYTE> bytes;
    TrackWriter w(bytes);

    PlayEvent* pEvents = BuildEventList(&song);
    FingerboardState state;
    ResetFingerboard(state);
    HandDisplay hand;
    std::int64_t nPrevTime = -1;
    int nHalfStart = -1;
    int nHalfEnd = -1;
    for (const PlayEvent* e = pEvents; e; e = e->pNext) {
        std::uint32_t nMarkerDelta = 0;
        if (e->nMeasureMark != 0) {
            const int t = MeasureStartTick(&song, e->nMeasureMark);
            if (t >= nPrevTime) {
                nMarkerDelta = MidiDelta(nPrevTime, t);
                nPrevTime = t;
            }
            w.Marker(nMarkerDelta, e->nMeasureMark);
        }
        std::uint32_t nDelta = MidiDelta(nPrevTime, e->nTime);
        nPrevTime = std::max<std::int64_t>(nPrevTime, e->nTime);
        if (nMarkerDelta != 0 || nDelta != 0) {
            if (const PlayEvent* pNext = ApplyTimeStep(e, state)) {
                ComputeHandDisplay(state, pNext, hand);
                int nMask;
                int frets[6];
                StringSummary(state, nMask, frets);
                if (IsConsistent(hand)) {
                    std::uint8_t packed[handblock::kBytes];
                    PackHandDisplay(hand, nMask, frets, packed);
                    w.Display(nDelta, packed);
                    nDelta = 0;
                }
            }
        }
        w.VarLen(nDelta);
        WriteNote(w, *e);
        if (e->nHalfSpeed == 1) {
            if (e->nKind != kEventOff && e->nTime != nHalfStart) {
                w.Cue(track::kCueHalfSpeed);
                nHalfStart = e->nTime;
            } else if (e->nKind == kEventOff && e->nTime != nHalfEnd) {
                w.Cue(track::kCueNormalSpeed);
                nHalfEnd = e->nTime;
            }
        }
    }
    w.Marker(1, song.CountMeasures());
    for (int b : {0x7F, int{midi::kMeta}, int{midi::kMetaEndOfTrack}, 0x00}) w.Byte(b);

    FreeEventList(pEvents);
    bytes.shrink_to_fit();
    return bytes;
}
