/*
 * Works out a note's sounding pitch from its staff row. A MeasureAlterations table starts from the
 * key signature, and each note's accidental updates the entry for its row's step and octave before
 * the note takes its pitch. An accidental therefore carries to later notes on that row. The table
 * is rebuilt for each measure, so nothing carries across a barline.
 */
#include "song/PitchRule.h"

#include <algorithm>
#include <iterator>

namespace {

// The steps a key signature alters, in the order its sharps (F C G D A E B) or flats are added.
constexpr int kSharpSteps[7] = {3, 0, 4, 1, 5, 2, 6};
constexpr int kFlatSteps[7] = {6, 2, 5, 1, 4, 0, 3};

}  // namespace

bool OnStaff(int nPitch)
{
    return nPitch >= kRowPitch.back() && nPitch <= kRowPitch.front();
}

int MoveOntoStaff(int nPitch)
{
    while (nPitch < kRowPitch.back()) nPitch += 12;
    while (nPitch > kRowPitch.front()) nPitch -= 12;
    return nPitch;
}

int RowOfNatural(int nPitch)
{
    const auto it = std::find(kRowPitch.begin(), kRowPitch.end(), nPitch);
    return it == kRowPitch.end() ? -1 : static_cast<int>(it - kRowPitch.begin());
}

int Alter(int a, Accidental accidental)
{
    switch (accidental) {
    // A sharp raises the pitch only from flat or from none: a second sharp stays at +1, and a
    // sharp after a flat gives 0.
    case Accidental::Sharp: return a <= 0 ? a + 1 : a;
    case Accidental::Flat: return a >= 0 ? a - 1 : a;
    case Accidental::Natural: return a > 0 ? a - 1 : a < 0 ? a + 1 : 0;
    default: return a;
    }
}

MeasureAlterations::MeasureAlterations(int nKeyType, int nKeyCount)
{
    int key[7] = {};
    const int nCount = std::clamp(nKeyCount, 0, 7);
    for (int i = 0; i < nCount; ++i) {
        if (nKeyType == 1) key[kSharpSteps[i]] = 1;
        if (nKeyType == -1) key[kFlatSteps[i]] = -1;
    }
    for (auto& octave : m_alteration) std::copy(std::begin(key), std::end(key), octave);
}

int& MeasureAlterations::At(int nRow)
{
    const int p = kRowPitch[nRow];
    // Row 10 has pitch 65: octave index 65 / 12 - 1 = 4, and pitch class 5 gives step 3, which is
    // F.
    return m_alteration[p / 12 - 1][kStepOfPitchClass[p % 12]];
}

void ApplyPitchRule(Measure* pMeasure)
{
    MeasureAlterations alterations(pMeasure->nKeyType, pMeasure->nKeyCount);
    for (Note* n = pMeasure->pFirstNote; n; n = n->pNext) {
        if (n->nStaffY < 0 || n->nStaffY >= kStaffRowCount * kStaffRowUnits) continue;
        const int nRow = n->nStaffY / kStaffRowUnits;
        int& a = alterations.At(nRow);
        a = Alter(a, n->nAccidental);
        n->nPitch = kRowPitch[nRow] + a;
    }
}
