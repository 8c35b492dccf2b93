#pragma once
// The time-signature dialog: one of 21 signatures for an empty measure.
#include "platform/ui/Dialog.h"

struct Measure;

struct TimeSignature {
    int nBeats;
    int nBeatUnit;
};
// The signatures in list order: 1/2..3/2, 1/4..6/4, 1/8..12/8.
inline constexpr TimeSignature kTimeSignatures[21] = {
    {1, 2}, {2, 2}, {3, 2}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {1, 8}, {2, 8},
    {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}, {12, 8},
};

// The list entry of a measure's signature; -1 for one the list does not hold (shown with no entry
// chosen, and kept unless the user chooses one).
int MeterChoiceOf(const Measure& measure);
// The signature of a list entry; 4/4 for an index outside the list.
TimeSignature TimeSignatureOf(int nChoice);

class CTimeSignatureDialog : public CDialog {
public:
    explicit CTimeSignatureDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nMeterChoice = -1;  // an index of kTimeSignatures

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
