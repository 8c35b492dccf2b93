#pragma once
// Songs built from a seed for engine invariants and timing: held basses, chords, runs, slurs and
// a few fixed values; never more than five notes sound at once, as on a real guitar.
// A varied song also lowers the strings' tuning, fixes stopped strings, open strings and hand
// positions, links notes by slides and lets notes ring past the next onset.
#include <algorithm>
#include <random>

#include "song/Song.h"

// The varied song's changes to one note, with the values a user could fix.
template <class Pick>
void VaryNote(Note& n, const int* pTuning, Pick&& pick)
{
    if (pick(0, 3) == 0) n.nDuration = pick(1, 8) * 18;
    if (pick(0, 14) == 0) {
        const int s = pick(0, 5);
        const int f = n.nPitch - pTuning[s];
        if (f >= 1 && f <= 19) n.nUserString = s + 1;
    }
    const bool bOpenPitch = std::find(pTuning, pTuning + 6, n.nPitch) != pTuning + 6;
    if (bOpenPitch && n.nUserString == -1 && pick(0, 4) == 0) n.nUserFinger = 0;
    if (pick(0, 19) == 0) n.nPosition = pick(1, 12);
    if (pick(0, 15) == 0) n.chSlideGroup = static_cast<std::int8_t>(pick(0, 3) ? 2 : -2);
}

inline void GenerateSong(CSong& doc, unsigned nSeed, int nMeasures, int nNotesPerMeasure, bool bVaried = false)
{
    std::mt19937 rng(nSeed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    doc.ResetToNewSong();
    if (bVaried)
        for (int& nOpen : doc.m_nTuning) nOpen -= pick(0, 5);  // every generated pitch stays within reach
    for (int m = 1; m < nMeasures; ++m) doc.AppendMeasure();
    for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
        const int nLength = MeasureLength(m);
        auto add = [&](int nPitch, int nStart, int nDuration) {
            auto* n = new Note{};
            n->nPitch = nPitch;
            n->nStart = nStart;
            n->nDuration = nDuration;
            if (bVaried) VaryNote(*n, doc.m_nTuning, pick);
            AppendNote(m, n);
            return n;
        };
        int nCount = 0;
        add(pick(40, 52), 0, nLength);  // held bass
        ++nCount;
        int nTime = 0;
        while (nCount < nNotesPerMeasure && nTime < nLength) {
            const int nKind = pick(0, 3);
            const int nStep = pick(0, 1) ? 36 : 18;
            if (nKind == 0) {  // a chord of two to four notes
                const int nNotes = std::min(pick(2, 4), nNotesPerMeasure - nCount);
                int nPitch = pick(52, 60);
                for (int i = 0; i < nNotes; ++i, nPitch += pick(3, 5)) add(nPitch, nTime, nStep);
                nCount += nNotes;
            } else {  // one note of a run, sometimes slurred to the next, sometimes with a fixed finger
                Note* n = add(pick(55, 76), nTime, nStep);
                if (pick(0, 7) == 0) n->chSlurGroup = 1;
                if (pick(0, 9) == 0) n->nUserFinger = pick(1, 4);
                ++nCount;
            }
            nTime += nStep;
        }
    }
}
