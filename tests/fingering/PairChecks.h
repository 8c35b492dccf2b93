#pragma once
// The check every finished fingering passes: one hand can play every pair of notes sounding
// together, unless the user fixed it otherwise.
#include <gtest/gtest.h>

#include <string>

#include "fingering/HandChecks.h"
#include "song/Song.h"

// No two notes on one string, no finger on two frets, no stretch, unless the user fixed it so.
inline void ExpectEveryPairPlayable(const CSong& doc, const std::string& what)
{
    using namespace Fingering;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* a = m->pFirstNote; a; a = a->pNext)
            for (const Note* b = a->pNext; b; b = b->pNext) {
                if (!SoundTogether(a, b)) continue;
                const HandFault f = PairFault(PlacementOf(a), PlacementOf(b));
                const bool bUsers = f == HandFault::SameString ? a->nUserString != -1 && b->nUserString != -1
                                                               : a->nUserFinger != -1 && b->nUserFinger != -1;
                EXPECT_TRUE(f == HandFault::None || bUsers)
                    << what << " notes " << a->nOrdinal << " and " << b->nOrdinal << " fault " << static_cast<int>(f);
            }
}
