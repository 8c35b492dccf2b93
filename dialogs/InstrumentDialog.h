#pragma once
// The instrument and octave dialog: the MIDI program that plays the song, and the playback octave.
#include "platform/ui/Dialog.h"

constexpr int kProgramCount = 128;

// The octave button checked for an octave shift: 0 none, 1 up, 2 down; -1 for any other shift.
int OctaveChoiceOf(int nOctaveShift);
// The octave shift of a button; nCurrent when no button is checked.
int OctaveShiftOf(int nChoice, int nCurrent);

class CInstrumentDialog : public CDialog {
public:
    explicit CInstrumentDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nProgramChoice = -1;  // the MIDI program 0..127
    int m_nOctaveChoice = -1;   // see OctaveChoiceOf

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
