#pragma once
// A song written in the text form, prepared for the engine's rules, with its notes at hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fingering/SongPreparation.h"
#include "song/Song.h"
#include "song/SongText.h"

class EngineTestSong {
public:
    explicit EngineTestSong(const std::string& text, bool bPrepare = true)
    {
        std::istringstream in(text);
        std::string error;
        int nTempo = 0;
        EXPECT_TRUE(ParseSongText(in, doc, nTempo, &error)) << error;
        if (bPrepare) Fingering::PrepareSong(&doc);
    }

    Measure* M(int nNumber) const { return doc.FindMeasure(nNumber); }
    // The i-th note (0-based, in the prepared order) of measure nNumber.
    Note* N(int nNumber, int i) const
    {
        Note* n = M(nNumber)->pFirstNote;
        for (; n && i > 0; --i) n = n->pNext;
        return n;
    }
    const int* T() const { return doc.m_nTuning; }

    CSong doc;
};

// Sets a note's computed place and finger as an earlier stage would have.
inline void SetPlayed(Note* n, int nString, int nFret, int nFinger)
{
    n->nString = nString;
    n->nFret = nFret;
    n->nFinger = nFinger;
}

struct Played {
    int nString, nFret, nFinger;
    bool operator==(const Played&) const = default;
};
constexpr Played kUnplaced{-1, -1, -1};
inline Played PlayedOf(const Note* n) { return {n->nString, n->nFret, n->nFinger}; }
inline std::ostream& operator<<(std::ostream& os, const Played& p)
{
    return os << "{string " << p.nString << ", fret " << p.nFret << ", finger " << p.nFinger << "}";
}

// Every note's place and finger, in song order.
inline std::vector<Played> SongFingering(const CSong& doc)
{
    std::vector<Played> out;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) out.push_back(PlayedOf(n));
    return out;
}
