#include "exchange/StaffSpelling.h"

#include <cstdlib>
#include <optional>

namespace {

// The accidental that turns alteration a into t, if one does.
std::optional<Accidental> AccidentalFor(int a, int t)
{
    for (Accidental acc : {Accidental::None, Accidental::Natural, Accidental::Sharp, Accidental::Flat})
        if (Alter(a, acc) == t) return acc;
    return std::nullopt;
}

}  // namespace

MeasureSpeller::MeasureSpeller(int nKeyType, int nKeyCount) : m_nKeyType(nKeyType), m_alterations(nKeyType, nKeyCount)
{
}

bool MeasureSpeller::Spell(int nPitch, int nPreferredRow, int& nStaffY, Accidental& accidental)
{
    // Candidate rows: the preferred one, one needing no accidental, a natural, then the key's side.
    int best = -1, bestScore = -1;
    Accidental bestAcc = Accidental::None;
    for (int r = 0; r < kStaffRowCount; ++r) {
        const int t = nPitch - kRowPitch[r];
        if (std::abs(t) > 1) continue;
        const std::optional<Accidental> acc = AccidentalFor(m_alterations.At(r), t);
        if (!acc) continue;
        const int score = (r == nPreferredRow) * 8 + (*acc == Accidental::None) * 4 + (t == 0) * 2 +
                          (m_nKeyType < 0 ? t < 0 : t > 0);
        if (score > bestScore) best = r, bestScore = score, bestAcc = *acc;
    }
    if (best < 0) {
        // Nothing reaches the pitch in one step from what the measure holds: the natural row nearest.
        int r = 0;
        for (int i = 0; i < kStaffRowCount; ++i)
            if (std::abs(nPitch - kRowPitch[i]) < std::abs(nPitch - kRowPitch[r])) r = i;
        nStaffY = r * kStaffRowUnits;
        accidental = *AccidentalFor(m_alterations.At(r), 0);  // a natural undoes any alteration
        m_alterations.At(r) = 0;
        return false;
    }
    nStaffY = best * kStaffRowUnits;
    accidental = bestAcc;
    m_alterations.At(best) = Alter(m_alterations.At(best), bestAcc);
    return true;
}
