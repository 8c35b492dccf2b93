/*
 * One dialog serves four measure commands. m_nMode picks the caption and prompt through TextsOf
 * and decides which fields are greyed. Data exchange keeps From, To and Target within
 * 1..kHighestMeasureEntry, and the up-down controls step up to m_nMaxMeasure.
 */
#include "dialogs/MeasureRangeDialog.h"

#include "dialogs/DialogModal.h"
#include "dialogs/templates/DialogTables.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {

struct ModeTexts {
    const ScrambledText* pCaption;
    const ScrambledText* pPrompt;
};

// Any mode other than insert, copy or move gets the delete texts.
ModeTexts TextsOf(int nMode)
{
    switch (nMode) {
    case kMeasureInsert: return {&txtMeasureInsertCaption, &txtMeasureInsertPrompt};
    case kMeasureCopy: return {&txtMeasureCopyCaption, &txtMeasureCopyPrompt};
    case kMeasureMove: return {&txtMeasureMoveCaption, &txtMeasureMovePrompt};
    default: return {&txtMeasureDeleteCaption, &txtMeasureDeletePrompt};
    }
}

}  // namespace

CMeasureRangeDialog::CMeasureRangeDialog(CWnd* pParent) : CDialog(IDD_IN_MEMORY, pParent) {}

INT_PTR CMeasureRangeDialog::DoModal()
{
    return DoModalFromTable(*this, kMeasureRangeTable);
}

void CMeasureRangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MR_FROM, m_nFrom);
    // All three fields are exchanged and checked against the same range in every mode, including
    // fields that the mode greys.
    DDV_MinMaxInt(pDX, m_nFrom, 1, kHighestMeasureEntry);
    DDX_Text(pDX, IDC_MR_TO, m_nTo);
    DDV_MinMaxInt(pDX, m_nTo, 1, kHighestMeasureEntry);
    DDX_Text(pDX, IDC_MR_TARGET, m_nTarget);
    DDV_MinMaxInt(pDX, m_nTarget, 1, kHighestMeasureEntry);
}

BOOL CMeasureRangeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The up-down controls stop at m_nMaxMeasure, while typed entries are accepted up to
    // kHighestMeasureEntry.
    SetMeasureSpins(*this, {IDC_MR_FROM_SPIN, IDC_MR_TO_SPIN, IDC_MR_TARGET_SPIN}, m_nMaxMeasure);
    const ModeTexts texts = TextsOf(m_nMode);
    SetWindowText(*texts.pCaption);
    SetDlgItemText(IDC_MR_PROMPT, *texts.pPrompt);
    // Delete greys the target fields and insert greys the source range; copy and move keep all
    // three fields active.
    if (m_nMode == kMeasureDelete)
        for (UINT nID : {IDC_MR_TARGET_LABEL, IDC_MR_TARGET, IDC_MR_TARGET_UNIT}) DisableControl(*this, nID);
    if (m_nMode == kMeasureInsert)
        for (UINT nID : {IDC_MR_RANGE_GROUP, IDC_MR_FROM, IDC_MR_FROM_UNIT, IDC_MR_TO, IDC_MR_TO_UNIT}) DisableControl(*this, nID);
    SetDlgItemText(IDC_MR_RANGE_GROUP, txtMeasureRangeGroup);
    SetDlgItemText(IDC_MR_FROM_UNIT, txtMeasureFromUnit);
    SetDlgItemText(IDC_MR_TO_UNIT, txtMeasureToUnit);
    SetDlgItemText(IDC_MR_TARGET_UNIT, txtMeasureTargetUnit);
    SetDlgItemText(IDC_MR_TARGET_LABEL, txtMeasureTargetLabel);
    SetDlgItemText(IDOK, txtDialogOk);
    SetDlgItemText(IDCANCEL, txtDialogCancel);
    return TRUE;
}
