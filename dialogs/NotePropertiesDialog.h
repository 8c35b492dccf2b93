#pragma once
// The note-properties dialog: the fixed finger, string and hand position of one note, a natural
// harmonic, half speed and staccato.
#include "platform/ui/Dialog.h"

struct Note;

// The natural harmonics of harmonic choices 1..6: the node fret touched and the sounding interval
// above the open string, in semitones. Entry 0 stands for no harmonic.
struct NaturalHarmonic {
    int nNodeFret;
    int nInterval;
};
inline constexpr NaturalHarmonic kNaturalHarmonics[7] = {{0, 0}, {3, 31}, {4, 28}, {5, 24}, {7, 19}, {9, 28}, {12, 12}};

class CNotePropertiesDialog : public CDialog {
public:
    explicit CNotePropertiesDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;
    // The choices that show what the note has fixed (every member but m_ptScreen).
    void SetFromNote(const Note& note);

    CPoint m_ptScreen;           // where the dialog's top-left corner goes, on the screen
    int m_nFingerChoice = -1;    // 0 none, 1 open string, 2..5 fingers 1..4
    int m_nStringChoice = -1;    // 0 none, 1..6 string number
    int m_nPosition = 0;         // hand position, fret 1..19; 0 none
    int m_nHarmonicChoice = -1;  // 0 none, 1..6 an entry of kNaturalHarmonics
    int m_bHalfSpeed = 0;
    int m_bStaccato = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
