/*
 * Maps each string's open pitch to one of nine list entries around its standard pitch, and runs
 * the tuning dialog. OnInitDialog fills six drop-downs, one per string, with pitch names and
 * offsets and selects each m_nPitchChoice entry; data exchange reads the indexes back. Strings,
 * controls and array members all run from index 0 to 5, with control ids counted up from
 * IDC_TUNING_LIST1 and IDC_TUNING_LABEL1.
 */
#include "dialogs/TuningDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/ListEntries.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {

// Must match the six members of m_nPitchChoice and the six lists and labels of kTuningControls.
constexpr int kStrings = 6;

// "E4（標準）", "F4（+1）": the pitch by name and octave, and how far it is from the standard.
std::string PitchEntry(int nPitch, int nOffset)
{
    // The names are split once, on the first call, and reused; at() throws for a name index the
    // split did not produce.
    static const std::vector<std::string> names = SplitEntries(txtPitchNames);
    const std::string& name = names.at(static_cast<std::size_t>(nPitch % 12));
    // A pitch of 64, for one, takes name index 4 and octave 64 / 12 - 1 = 4.
    const int nOctave = nPitch / 12 - 1;
    CString entry;
    // The standard pitch uses its own format, which carries no offset.
    if (nOffset == 0) entry.Format(txtTuningStandardEntry, name.c_str(), nOctave);
    else entry.Format(txtTuningEntry, name.c_str(), nOctave, nOffset);
    return entry.str();
}

}  // namespace

int PitchChoiceOf(int nString, int nPitch)
{
    // Two semitones above standard gives choice 2, the standard pitch 4, and five below gives 9,
    // which is outside the list and so -1.
    const int nChoice = kStandardTuning[nString] + kTuningSteps - nPitch;
    return nChoice >= 0 && nChoice < kTuningChoices ? nChoice : -1;
}

int PitchOfChoice(int nString, int nChoice)
{
    // Inverse of PitchChoiceOf: choice 0 is four semitones above standard and choice 8 four below.
    if (nChoice < 0 || nChoice >= kTuningChoices) return kStandardTuning[nString];
    return kStandardTuning[nString] + kTuningSteps - nChoice;
}

CTuningDialog::CTuningDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CTuningDialog::DoModal()
{
    return DoModalFromTable(*this, kTuningTable);
}

void CTuningDialog::DoDataExchange(CDataExchange* pDX)
{
    // The control ids for strings 0..5 are consecutive from IDC_TUNING_LIST1.
    for (int i = 0; i < kStrings; ++i) DDX_ListChoice(pDX, static_cast<int>(IDC_TUNING_LIST1) + i, m_nPitchChoice[i]);
}

BOOL CTuningDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kStrings; ++i) {
        std::vector<std::string> entries;
        for (int nChoice = 0; nChoice < kTuningChoices; ++nChoice)
            entries.push_back(PitchEntry(PitchOfChoice(i, nChoice), kTuningSteps - nChoice));
        FillList(*this, static_cast<int>(IDC_TUNING_LIST1) + i, entries, m_nPitchChoice[i]);
    }
    SetWindowText(txtTuningCaption);
    for (int i = 0; i < kStrings; ++i) {
        CString label;
        label.Format(txtTuningString, i + 1);
        SetDlgItemText(static_cast<int>(IDC_TUNING_LABEL1) + i, label);
    }
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
