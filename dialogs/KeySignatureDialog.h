#pragma once
// The key-signature dialog: none, one to seven sharps or one to seven flats, for an empty measure.
#include "platform/ui/Dialog.h"

struct Measure;

struct KeySignature {
    int nKeyType;   // 1 sharps, -1 flats, 0 none
    int nKeyCount;  // 0..7
};
constexpr int kKeySignatureCount = 15;

// The list entry of a measure's key; -1 for a count or type the list does not hold (shown with no
// entry chosen, and kept unless the user chooses one).
int KeyChoiceOf(const Measure& measure);
// Entry 0 none, 1..7 sharps, 8..14 flats; none for an index outside the list.
KeySignature KeySignatureOf(int nChoice);

class CKeySignatureDialog : public CDialog {
public:
    explicit CKeySignatureDialog(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nKeyChoice = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
