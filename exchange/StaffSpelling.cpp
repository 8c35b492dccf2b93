#include "exchange/StaffSpelling.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kSharpSteps[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B
constexpr int kFlatSteps[7] = {6, 2, 5, 1, 4, 0, 3};   // B E A D G C F

// The alteration an accidental leaves, as the pitch rule moves it.
int Alter(int a, int nAccidental)
{
    switch (nAccidental) {
    case kAccSharp: return a <= 0 ? a + 1 : a;
    case kAccFlat: return a >= 0 ? a - 1 : a;
    case kAccNatural: return a > 0 ? a - 1 : a < 0 ? a + 1 : 0;
    default: return a;
    }
}

// The accidental that turns alteration a into t, or -2 when none does.
int AccidentalFor(int a, int t)
{
    for (int acc : {0, kAccNatural, kAccSharp, kAccFlat})
        if (Alter(a, acc) == t) return acc;
    return -2;
}

}  // namespace

int RowOfNatural(int nPitch)
{
    const auto it = std::find(kSpellRowPitch.begin(), kSpellRowPitch.end(), nPitch);
    return it == kSpellRowPitch.end() ? -1 : static_cast<int>(it - kSpellRowPitch.begin());
}

bool OnStaff(int nPitch)
{
    return nPitch >= kSpellRowPitch.back() && nPitch <= kSpellRowPitch.front();
}

int MoveOntoStaff(int nPitch)
{
    while (nPitch < kSpellRowPitch.back()) nPitch += 12;
    while (nPitch > kSpellRowPitch.front()) nPitch -= 12;
    return nPitch;
}

MeasureSpeller::MeasureSpeller(int nKeyType, int nKeyCount) : m_nKeyType(nKeyType)
{
    int key[7] = {};
    for (int i = 0; i < std::clamp(nKeyCount, 0, 7); ++i) {
        if (nKeyType == 1) key[kSharpSteps[i]] = 1;
        if (nKeyType == -1) key[kFlatSteps[i]] = -1;
    }
    for (auto& row : m_alteration) std::copy(std::begin(key), std::end(key), row);
}

int& MeasureSpeller::Alteration(int nRow)
{
    const int p = kSpellRowPitch[nRow];
    return m_alteration[p / 12 - 1][kStepOfPitchClass[p % 12]];
}

bool MeasureSpeller::Spell(int nPitch, int nPreferredRow, int& nStaffY, int& nAccidental)
{
    // Candidate rows: the preferred one, one needing no accidental, a natural, then the key's side.
    int best = -1, bestScore = -1, bestAcc = 0;
    for (int r = 0; r < kSpellRowCount; ++r) {
        const int t = nPitch - kSpellRowPitch[r];
        if (std::abs(t) > 1) continue;
        const int acc = AccidentalFor(Alteration(r), t);
        if (acc == -2) continue;
        const int score = (r == nPreferredRow) * 8 + (acc == 0) * 4 + (t == 0) * 2 +
                          (m_nKeyType < 0 ? t < 0 : t > 0);
        if (score > bestScore) best = r, bestScore = score, bestAcc = acc;
    }
    if (best < 0) {
        // Nothing reaches the pitch in one step from what the measure holds: the natural row nearest.
        int r = 0;
        for (int i = 0; i < kSpellRowCount; ++i)
            if (std::abs(nPitch - kSpellRowPitch[i]) < std::abs(nPitch - kSpellRowPitch[r])) r = i;
        nStaffY = r * kSpellRowUnits;
        nAccidental = AccidentalFor(Alteration(r), 0);
        Alteration(r) = 0;
        return false;
    }
    nStaffY = best * kSpellRowUnits;
    nAccidental = bestAcc;
    Alteration(best) = Alter(Alteration(best), bestAcc);
    return true;
}
