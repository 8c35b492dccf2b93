#pragma once
// The tuning dialog: each open string from four semitones above its standard pitch to four below.
#include "platform/ui/Dialog.h"

constexpr int kTuningSteps = 4;  // semitones either side of the standard pitch
constexpr int kTuningChoices = 2 * kTuningSteps + 1;

// The list entry of a string's pitch: 0 is four semitones up, 4 the standard pitch, 8 four down;
// -1 for a pitch further away (shown with no entry chosen, and kept unless the user chooses one).
int PitchChoiceOf(int nString, int nPitch);
// The pitch of a list entry; the standard pitch for an index outside the list.
int PitchOfChoice(int nString, int nChoice);

class CTuningDialog : public CDialog {
public:
    explicit CTuningDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nPitchChoice[6] = {-1, -1, -1, -1, -1, -1};  // by string, the first (highest) first

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
