/*
 * Lays a song out for notation export, one measure at a time: each note becomes a segment in
 * absolute song ticks, is cut at every bar line it crosses with ties carried forward, and the
 * pieces are grouped into chords by span and spread over voices. LayOutSong first finds where the
 * last note ends, so it can keep adding measures with no Measure while notes still sound.
 * SpreadOverVoices takes chords earliest first from a sorted queue. Any chord it cuts sends its
 * tied remainder back into that queue, and the loop runs until every piece has a voice.
 * SplitIntoValues separately breaks a length into the table's note values.
 */
#include "exchange/ExportLayout.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

// Ordered longest first, which the greedy loop in SplitIntoValues depends on: each value is taken
// as often as it fits before moving on to a shorter one.
constexpr NoteValue kValues[] = {
    {288, "whole", 0, false},  {216, "half", 1, false},   {144, "half", 0, false},   {108, "quarter", 1, false},
    {96, "half", 0, true},     {72, "quarter", 0, false}, {54, "eighth", 1, false}, {48, "quarter", 0, true},
    {36, "eighth", 0, false},  {27, "16th", 1, false},    {24, "eighth", 0, true},   {18, "16th", 0, false},
    {12, "16th", 0, true},     {9, "32nd", 0, false},     {6, "32nd", 0, true},      {3, "64th", 0, true},
};

// A note's stretch that is still to be placed, in absolute song ticks, with the tie flags its next
// piece will carry.
struct Segment {
    long long nStart, nEnd;  // song ticks
    NotePiece piece;
};

// The first part of a chord up to nCut, tied on; the rest, tied in, is returned.
ChordPiece CutChord(ChordPiece& c, int nCut)
{
    // Callers pass a cut strictly inside the chord, so both parts keep a positive length. For
    // example, a chord at 0 lasting 96 cut at 72 keeps 0..72, and the returned rest starts at 72
    // and lasts 24.
    ChordPiece rest{nCut, c.nStart + c.nDuration - nCut, {}};
    c.nDuration = nCut - c.nStart;
    for (NotePiece& piece : c.notes) {
        // The rest's notes do not begin there and are tied in, and they keep the original tie-out
        // so a tie onward is not lost.
        rest.notes.push_back({piece.pNote, false, true, piece.bTieOut});
        piece.bTieOut = true;
    }
    return rest;
}

bool HasPitch(const ChordPiece& c, int nPitch)
{
    return std::any_of(c.notes.begin(), c.notes.end(), [&](const NotePiece& p) { return p.pNote->nPitch == nPitch; });
}

// True when a pitch of the voice's last chord sounds in another voice's last chord or in c.
bool SharesPitch(const std::vector<ChordPiece>& voice, const std::vector<std::vector<ChordPiece>>& voices, const ChordPiece& c)
{
    // Only the last chord of each voice is compared, since that is the one sounding at c's start;
    // every voice holds at least one chord, so back() is valid.
    for (const NotePiece& p : voice.back().notes) {
        if (HasPitch(c, p.pNote->nPitch)) return true;
        for (const auto& other : voices)
            if (&other != &voice && HasPitch(other.back(), p.pNote->nPitch)) return true;
    }
    return false;
}

bool Earlier(const ChordPiece& a, const ChordPiece& b)
{
    // Earlier start first; at equal starts the longer chord first. The multiset keeps chords with
    // equal keys in insertion order.
    return a.nStart != b.nStart ? a.nStart < b.nStart : a.nDuration > b.nDuration;
}

// Chords of equal start and length into the first voice free at their start. Where every voice
// is busy, a chord starting with the new one takes its notes (the longer part tied on), or the
// voice's sounding chord is cut where the new one starts and goes on tied.
std::vector<std::vector<ChordPiece>> SpreadOverVoices(std::vector<ChordPiece> chords)
{
    // A multiset, because several chords may share a start and length; remainders inserted later
    // always start after the chord just taken.
    std::multiset<ChordPiece, decltype(&Earlier)> queue(std::make_move_iterator(chords.begin()),
                                                        std::make_move_iterator(chords.end()), &Earlier);
    std::vector<std::vector<ChordPiece>> voices;
    while (!queue.empty()) {
        ChordPiece c = std::move(queue.extract(queue.begin()).value());
        // A voice is free when its last chord ends by c's start. Chords come out in start order,
        // so appending keeps each voice in time order with no overlaps.
        auto free = std::find_if(voices.begin(), voices.end(), [&](const std::vector<ChordPiece>& v) {
            return v.back().nStart + v.back().nDuration <= c.nStart;
        });
        // A new voice is opened only when none is free and the cap has not been reached.
        if (free == voices.end() && voices.size() < kMaxVoices) free = voices.insert(voices.end(), std::vector<ChordPiece>{});
        if (free != voices.end()) {
            free->push_back(std::move(c));
            continue;
        }
        const auto together = std::find_if(voices.begin(), voices.end(), [&](const std::vector<ChordPiece>& v) {
            return v.back().nStart == c.nStart;
        });
        // A busy voice whose chord starts with c absorbs c's notes. Both are trimmed to the
        // shorter length and the longer part goes back to the queue, tied. For example, d at 0..96
        // with c at 0..48 leaves d at 0..48 holding both chords' notes, and 48..96 is queued
        // again.
        if (together != voices.end()) {
            ChordPiece& d = together->back();
            const int nShorter = std::min(d.nDuration, c.nDuration);
            if (d.nDuration > nShorter) queue.insert(CutChord(d, d.nStart + nShorter));
            if (c.nDuration > nShorter) queue.insert(CutChord(c, c.nStart + nShorter));
            d.notes.insert(d.notes.end(), c.notes.begin(), c.notes.end());
            // Restores lowest-first order after the merge; stable, so equal pitches keep their
            // order.
            std::stable_sort(d.notes.begin(), d.notes.end(),
                             [](const NotePiece& a, const NotePiece& b) { return a.pNote->nPitch < b.pNote->nPitch; });
            continue;
        }
        // The voice whose chord began first makes room, unless a pitch of its chord also sounds
        // elsewhere: its tie would then be read as the other note's.
        auto first = voices.end();
        for (auto v = voices.begin(); v != voices.end(); ++v)
            if (!SharesPitch(*v, voices, c) && (first == voices.end() || v->back().nStart < first->back().nStart)) first = v;
        // When every voice shares a pitch, falls back to the voice whose chord began earliest.
        if (first == voices.end())
            first = std::min_element(voices.begin(), voices.end(),
                                     [](const auto& a, const auto& b) { return a.back().nStart < b.back().nStart; });
        // The chosen voice's sounding chord stops at c's start and its tied remainder is queued; c
        // then takes that voice.
        queue.insert(CutChord(first->back(), c.nStart));
        first->push_back(std::move(c));
    }
    return voices;
}

}  // namespace

// Greedy split, for example 100 ticks: 96 is taken, leaving 4; then 3 is taken, leaving 1, which
// is added to the last piece, giving values of 96 and 4 ticks.
std::vector<NoteValue> SplitIntoValues(int nTicks)
{
    std::vector<NoteValue> out;
    for (const NoteValue& v : kValues)
        while (nTicks >= v.nTicks) out.push_back(v), nTicks -= v.nTicks;
    if (nTicks > 0) {
        // A length shorter than any value gets one entry with no type to carry the ticks.
        if (out.empty()) out.push_back({0, nullptr, 0, false});
        out.back().nTicks += nTicks;
    }
    return out;
}

std::vector<MeasureLayout> LayOutSong(const CSong& song)
{
    std::vector<MeasureLayout> out;
    std::vector<Segment> pending;  // pieces still to be cut, in song ticks
    long long nAt = 0;
    long long nLastEnd = 0;
    // First pass: the tick at which the last note stops sounding, so the main loop knows how many
    // measures past the song to add.
    for (const Measure* m = song.m_pFirstMeasure; m; nAt += MeasureLength(m), m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) nLastEnd = std::max(nLastEnd, nAt + n->nStart + n->nDuration);
    nAt = 0;
    const Measure* pLast = nullptr;
    // After the last real measure m stays null, and the loop goes on while notes still ring past
    // nAt.
    for (const Measure* m = song.m_pFirstMeasure; m || nAt < nLastEnd; m = m ? m->pNext : nullptr) {
        MeasureLayout layout;
        layout.pMeasure = m;
        // Added measures copy the last real measure's length; a length that is not positive
        // becomes one whole note.
        layout.nLength = MeasureLength(m ? m : pLast);
        if (layout.nLength <= 0) layout.nLength = TICKS_PER_WHOLE;
        if (m) {
            pLast = m;
            // Notes of no length, or whose capo-shifted pitch falls outside 0..127, never enter
            // pending.
            for (const Note* n = m->pFirstNote; n; n = n->pNext)
                if (n->nDuration > 0 && n->nPitch + song.m_nCapo >= 0 && n->nPitch + song.m_nCapo <= 127) pending.push_back({nAt + n->nStart, nAt + n->nStart + n->nDuration, {n}});
        }
        const long long nEnd = nAt + layout.nLength;
        std::map<std::pair<long long, long long>, ChordPiece> chords;
        std::vector<Segment> later;
        for (Segment& s : pending) {
            // Segments starting at or after this bar line wait for a later measure.
            if (s.nStart >= nEnd) {
                later.push_back(s);
                continue;
            }
            const long long nCut = std::min(s.nEnd, nEnd);
            NotePiece piece = s.piece;
            piece.bTieOut = nCut < s.nEnd;
            // Keyed by absolute start and cut end, so notes of the same span join one chord, and
            // the map yields chords by start, then by end.
            ChordPiece& c = chords[{s.nStart, nCut}];
            // Chord times are relative to the measure's start.
            c.nStart = static_cast<int>(s.nStart - nAt);
            c.nDuration = static_cast<int>(nCut - s.nStart);
            c.notes.push_back(piece);
            // The part past the bar line goes on as a tied segment that is not first. For example,
            // with a 288-tick measure at 0, a note at 240..336 gives a piece 240..288 tied out,
            // and 288..336 becomes 0..48 of the next measure.
            if (piece.bTieOut) later.push_back({nCut, s.nEnd, {s.piece.pNote, false, true, false}});
        }
        pending = std::move(later);
        std::vector<ChordPiece> list;
        for (auto& [key, c] : chords) {
            // Lowest pitch first within each chord, as ChordPiece expects.
            std::stable_sort(c.notes.begin(), c.notes.end(),
                             [](const NotePiece& a, const NotePiece& b) { return a.pNote->nPitch < b.pNote->nPitch; });
            list.push_back(std::move(c));
        }
        layout.voices = SpreadOverVoices(std::move(list));
        out.push_back(std::move(layout));
        nAt = nEnd;
    }
    return out;
}
