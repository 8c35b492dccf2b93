/*
 * Converts between a measure's key (type and count) and the 15-entry list: 0 none, 1..7 sharps,
 * 8..14 flats. The dialog itself exchanges only the list index.
 */
#include "dialogs/KeySignatureDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/ListEntries.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {
constexpr int kMostAccidentals = 7;
}

int KeyChoiceOf(const Measure& measure)
{
    const int nCount = measure.nKeyCount;
    // A count of 0 means "none" whatever the type is.
    if (nCount == 0) return 0;
    if (nCount < 1 || nCount > kMostAccidentals) return -1;
    if (measure.nKeyType == 1) return nCount;
    // The flats follow the seven sharps: three flats give entry 7 + 3 = 10.
    if (measure.nKeyType == -1) return kMostAccidentals + nCount;
    return -1;
}

KeySignature KeySignatureOf(int nChoice)
{
    if (nChoice >= 1 && nChoice <= kMostAccidentals) return {1, nChoice};
    // This is the inverse: entry 10 gives {-1, 3}; entry 0, a negative index, or 15 and up give
    // {0, 0}.
    if (nChoice > kMostAccidentals && nChoice < kKeySignatureCount) return {-1, nChoice - kMostAccidentals};
    return {0, 0};
}

CKeySignatureDialog::CKeySignatureDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CKeySignatureDialog::DoModal()
{
    return DoModalFromTable(*this, kKeySignatureTable);
}

void CKeySignatureDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_ListChoice(pDX, IDC_KEY_LIST, m_nKeyChoice);
}

BOOL CKeySignatureDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillList(*this, IDC_KEY_LIST, SplitEntries(txtKeyNames), m_nKeyChoice);
    SetWindowText(txtKeyCaption);
    SetDlgItemText(IDC_KEY_PROMPT, txtKeyPrompt);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
