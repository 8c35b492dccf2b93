// The notes a student is expected to play, with their times as the player would sound them.
#include "listening/ExpectedNotes.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "playback/EventList.h"
#include "playback/SongPlayer.h"
#include "song/Song.h"

namespace {

// Song positions count 72 ticks to the quarter note; a gap is first turned into MIDI ticks by
// scaling with kMidiTicksPerQuarter / 72, then into milliseconds.
constexpr std::int64_t kSongTicksPerQuarter = 72;
constexpr int kMaxKey = 127;

// Maps each note's ordinal to the number of the measure holding it, walking both linked lists; if
// an ordinal occurs twice, the later measure wins.
std::map<int, int> MeasureOfOrdinal(const CSong& song)
{
    std::map<int, int> measures;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) measures[n->nOrdinal] = m->nNumber;
    return measures;
}

}  // namespace

std::vector<ExpectedNote> ExpectedNotes(CSong& song, const ExpectedRange& range)
{
    std::vector<ExpectedNote> notes;
    const std::map<int, int> measures = MeasureOfOrdinal(song);
    // The player's clock: MIDI ticks at a rate per ms of tempo-divided time, halved in half-speed
    // passages that start at a half-speed note-on and end at its note-off.
    const int nTempo = range.nTempo > 0 && range.nTempo <= 60000 ? range.nTempo : 120;
    // A tempo outside 1..60000 falls back to 120. The division is between integers, so 120 gives
    // 500 ms per quarter.
    const double dMsPerQuarter = 60000 / nTempo;
    int nRate = kNormalTickRate;
    std::int64_t nPrevTick = 0;
    double dMs = 0;
    std::int64_t nHalfStart = -1, nHalfEnd = -1;
    // A last measure of zero or less means the song's final measure.
    const int nLast = range.nLastMeasure > 0 ? range.nLastMeasure : song.CountMeasures();
    // Stays -1 until the clock first reaches the start of the first measure played.
    double dOriginMs = -1;
    const std::int64_t nOriginTick = MeasureStartTick(&song, range.nFirstMeasure);

    PlayEvent* pEvents = BuildEventList(&song);
    // Each note-on waiting for its note-off, with its place in the result.
    std::vector<std::pair<const PlayEvent*, std::size_t>> pending;
    for (const PlayEvent* e = pEvents; e; e = e->pNext) {
        // Clamping to the previous tick keeps the clock from running backwards when an event lists
        // an earlier time.
        const std::int64_t nTick = std::max<std::int64_t>(e->nTime, nPrevTick);
        // The origin usually falls between two events, so it is placed inside the gap at the rate
        // that held there, before this event can change it.
        if (dOriginMs < 0 && nTick >= nOriginTick)
            dOriginMs = dMs + (nOriginTick - nPrevTick) * kMidiTicksPerQuarter / kSongTicksPerQuarter * dMsPerQuarter / nRate;
        // A gap of 72 song ticks, one quarter note, adds kMidiTicksPerQuarter * dMsPerQuarter /
        // nRate ms.
        dMs += static_cast<double>((nTick - nPrevTick) * kMidiTicksPerQuarter / kSongTicksPerQuarter) * dMsPerQuarter / nRate;
        nPrevTick = nTick;
        // The rate changes only after this event's gap is counted, so the time leading up to a
        // half-speed note-on runs at the old rate. Repeats at the same tick, such as a chord's
        // notes, do not switch the rate again.
        if (e->nHalfSpeed == 1) {
            if (e->nKind != kEventOff && e->nTime != nHalfStart) {
                nRate = kHalfSpeedTickRate;
                nHalfStart = e->nTime;
            } else if (e->nKind == kEventOff && e->nTime != nHalfEnd) {
                nRate = kNormalTickRate;
                nHalfEnd = e->nTime;
            }
        }
        // These events still move the clock but are never listed as notes.
        if (e->nOrdinal < 0 || e->nHarmonicPhase == 2) continue;
        const auto it = measures.find(e->nOrdinal);
        const int nMeasure = it == measures.end() ? 0 : it->second;
        // A note-off closes every open note-on with its ordinal. Nulling the pointer keeps a later
        // note-off of the same ordinal from overwriting the duration.
        if (e->nKind == kEventOff) {
            for (auto& [pOn, index] : pending)
                if (pOn && pOn->nOrdinal == e->nOrdinal) {
                    notes[index].dDurationMs = dMs - notes[index].dOnsetMs;
                    pOn = nullptr;
                }
            continue;
        }
        // Adding in long long keeps a large octave shift from overflowing int. Keys outside 0..127
        // are dropped.
        const long long nKey = e->nPitch + 12LL * range.nOctaveShift;
        // An ordinal with no measure gets 0, so it is dropped whenever the first measure is 1 or
        // more.
        if (nKey < 0 || nKey > kMaxKey || nMeasure < range.nFirstMeasure || nMeasure > nLast) continue;
        pending.emplace_back(e, notes.size());
        // The duration stays 0 until a matching note-off arrives.
        notes.push_back({nMeasure, e->nOrdinal, static_cast<int>(nKey), dMs, 0});
    }
    FreeEventList(pEvents);
    // If the origin tick is never reached, the end of the song's clock serves as the origin.
    if (dOriginMs < 0) dOriginMs = dMs;
    for (ExpectedNote& n : notes) n.dOnsetMs -= dOriginMs;
    return notes;
}
