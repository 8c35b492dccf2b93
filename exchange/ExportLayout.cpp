#include "exchange/ExportLayout.h"

#include <algorithm>
#include <map>

namespace {

constexpr NoteValue kValues[] = {
    {288, "whole", 0, false},  {216, "half", 1, false},   {144, "half", 0, false},   {108, "quarter", 1, false},
    {96, "half", 0, true},     {72, "quarter", 0, false}, {54, "eighth", 1, false}, {48, "quarter", 0, true},
    {36, "eighth", 0, false},  {27, "16th", 1, false},    {24, "eighth", 0, true},   {18, "16th", 0, false},
    {12, "16th", 0, true},     {9, "32nd", 0, false},     {6, "32nd", 0, true},      {3, "64th", 0, true},
};

struct Segment {
    long long nStart, nEnd;  // song ticks
    NotePiece piece;
};

// Chords of equal start and length into the first voice free at their start.
std::vector<std::vector<ChordPiece>> SpreadOverVoices(std::vector<ChordPiece> chords)
{
    std::sort(chords.begin(), chords.end(), [](const ChordPiece& a, const ChordPiece& b) {
        return a.nStart != b.nStart ? a.nStart < b.nStart : a.nDuration > b.nDuration;
    });
    std::vector<std::vector<ChordPiece>> voices;
    for (ChordPiece& c : chords) {
        auto free = std::find_if(voices.begin(), voices.end(), [&](const std::vector<ChordPiece>& v) {
            return v.back().nStart + v.back().nDuration <= c.nStart;
        });
        if (free == voices.end()) free = voices.insert(voices.end(), std::vector<ChordPiece>{});
        free->push_back(std::move(c));
    }
    return voices;
}

}  // namespace

std::vector<NoteValue> SplitIntoValues(int nTicks)
{
    std::vector<NoteValue> out;
    for (const NoteValue& v : kValues)
        while (nTicks >= v.nTicks) out.push_back(v), nTicks -= v.nTicks;
    if (nTicks > 0) {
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
    for (const Measure* m = song.m_pFirstMeasure; m; nAt += MeasureLength(m), m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) nLastEnd = std::max(nLastEnd, nAt + n->nStart + n->nDuration);
    nAt = 0;
    const Measure* pLast = nullptr;
    for (const Measure* m = song.m_pFirstMeasure; m || nAt < nLastEnd; m = m ? m->pNext : nullptr) {
        MeasureLayout layout;
        layout.pMeasure = m;
        layout.nLength = MeasureLength(m ? m : pLast);
        if (layout.nLength <= 0) layout.nLength = TICKS_PER_WHOLE;
        if (m) {
            pLast = m;
            for (const Note* n = m->pFirstNote; n; n = n->pNext)
                if (n->nDuration > 0 && n->nPitch + song.m_nCapo >= 0 && n->nPitch + song.m_nCapo <= 127) pending.push_back({nAt + n->nStart, nAt + n->nStart + n->nDuration, {n}});
        }
        const long long nEnd = nAt + layout.nLength;
        std::map<std::pair<long long, long long>, ChordPiece> chords;
        std::vector<Segment> later;
        for (Segment& s : pending) {
            if (s.nStart >= nEnd) {
                later.push_back(s);
                continue;
            }
            const long long nCut = std::min(s.nEnd, nEnd);
            NotePiece piece = s.piece;
            piece.bTieOut = nCut < s.nEnd;
            ChordPiece& c = chords[{s.nStart, nCut}];
            c.nStart = static_cast<int>(s.nStart - nAt);
            c.nDuration = static_cast<int>(nCut - s.nStart);
            c.notes.push_back(piece);
            if (piece.bTieOut) later.push_back({nCut, s.nEnd, {s.piece.pNote, false, true, false}});
        }
        pending = std::move(later);
        std::vector<ChordPiece> list;
        for (auto& [key, c] : chords) {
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
