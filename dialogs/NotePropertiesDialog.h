#pragma once
// The note-properties dialog: the fixed finger, string and hand position of one note, a natural
// harmonic, half speed and staccato.
#include "platform/ui/Dialog.h"
#include "song/NaturalHarmonics.h"

struct Note;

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
