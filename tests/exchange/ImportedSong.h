#pragma once
// Importing a score given as text, and reading back what the song holds.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/MusicXmlImport.h"
#include "song/Song.h"

struct Imported {
    bool ok = false;
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    int nTempo = kNewSongTempo;
    ImportReport report;
    std::string error;

    // Every note in song order.
    std::vector<const Note*> Notes() const
    {
        std::vector<const Note*> out;
        for (const Measure* m = song->m_pFirstMeasure; m; m = m->pNext)
            for (const Note* n = m->pFirstNote; n; n = n->pNext) out.push_back(n);
        return out;
    }
    const Measure* MeasureAt(int nNumber) const { return song->FindMeasure(nNumber); }
};

// Onset from the song's start, length and pitch of every note, in time order.
using TimedNote = std::tuple<long long, int, int>;
inline std::vector<TimedNote> TimedNotes(const CSong& song)
{
    std::vector<TimedNote> out;
    long long at = 0;
    for (const Measure* m = song.m_pFirstMeasure; m; at += MeasureLength(m), m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) out.emplace_back(at + n->nStart, n->nDuration, n->nPitch);
    std::sort(out.begin(), out.end());
    return out;
}

inline Imported ImportText(const std::string& xml, const ImportOptions& options = {})
{
    Imported r;
    r.ok = ImportMusicXmlBytes(xml, "case.musicxml", options, *r.song, r.nTempo, r.report, r.error);
    return r;
}
