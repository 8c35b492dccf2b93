// The song-settings commands of the song bar and the note bar's hand position: each asks in its
// dialog, then changes the song through the document.
#include "dialogs/CapoDialog.h"
#include "dialogs/InstrumentDialog.h"
#include "dialogs/KeySignatureDialog.h"
#include "dialogs/NumberInputDialog.h"
#include "dialogs/TimeSignatureDialog.h"
#include "dialogs/TuningDialog.h"
#include "document/MirvantaDoc.h"
#include "platform/core/MessageBox.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

namespace {

// A signature is set before the notes that it would reinterpret: with notes in the measure the
// user is told so, and true comes back.
bool WarnOfNotes(CMirvantaView* pView, const char* pszText, const char* pszCaption)
{
    // Only the current measure is checked: it holds notes when it has a first note.
    if (!pView->GetDocument()->CurrentMeasure()->pFirstNote) return false;
    MessageBox(pView, pszText, pszCaption, MB_ICONWARNING);
    return true;
}

}  // namespace

void CMirvantaView::OnTuning()
{
    CMirvantaDoc* pDoc = GetDocument();
    CTuningDialog dlg;
    // Each of the six strings shows its current pitch as a choice for that string.
    for (int i = 0; i < 6; ++i) dlg.m_nPitchChoice[i] = PitchChoiceOf(i, pDoc->m_nTuning[i]);
    if (dlg.DoModal() != IDOK) return;
    int nTuning[6];
    // A choice of -1 keeps the string's present pitch.
    for (int i = 0; i < 6; ++i)
        nTuning[i] = dlg.m_nPitchChoice[i] == -1 ? pDoc->m_nTuning[i] : PitchOfChoice(i, dlg.m_nPitchChoice[i]);
    pDoc->SetTuning(nTuning);
}

void CMirvantaView::OnCapo()
{
    CMirvantaDoc* pDoc = GetDocument();
    CCapoDialog dlg;
    const int nOldCapo = pDoc->m_nCapo;
    // Halted before the dialog opens, so even a cancelled dialog leaves playback stopped.
    pDoc->Transport().Halt();  // and it stays stopped, whatever the answer
    dlg.m_nCapoChoice = nOldCapo;
    // A cancelled or unchanged capo changes nothing, and nothing is repainted.
    if (dlg.DoModal() != IDOK || dlg.m_nCapoChoice == nOldCapo) return;
    pDoc->SetCapo(dlg.m_nCapoChoice);
    RepaintScore();
}

void CMirvantaView::OnTimeSignature()
{
    CMirvantaDoc* pDoc = GetDocument();
    // The warning replaces the dialog: with notes in the measure nothing is asked or changed.
    if (WarnOfNotes(this, txtMeterHasNotes, txtMeterHasNotesCaption)) return;
    CTimeSignatureDialog dlg;
    dlg.m_nMeterChoice = MeterChoiceOf(*pDoc->CurrentMeasure());
    // A choice of -1 leaves the meter as it was.
    if (dlg.DoModal() != IDOK || dlg.m_nMeterChoice == -1) return;
    const TimeSignature sig = TimeSignatureOf(dlg.m_nMeterChoice);
    pDoc->SetTimeSignature(sig.nBeats, sig.nBeatUnit);
    RepaintScore();
}

void CMirvantaView::OnKeySignature()
{
    CMirvantaDoc* pDoc = GetDocument();
    if (WarnOfNotes(this, txtKeyHasNotes, txtKeyHasNotesCaption)) return;
    CKeySignatureDialog dlg;
    dlg.m_nKeyChoice = KeyChoiceOf(*pDoc->CurrentMeasure());
    // A choice of -1 leaves the key as it was.
    if (dlg.DoModal() != IDOK || dlg.m_nKeyChoice == -1) return;
    const KeySignature key = KeySignatureOf(dlg.m_nKeyChoice);
    pDoc->SetKeySignature(key.nKeyType, key.nKeyCount);
    RepaintScore();
}

void CMirvantaView::OnTempo()
{
    CMirvantaDoc* pDoc = GetDocument();
    CNumberInputDialog dlg;
    dlg.m_nMode = CNumberInputDialog::kTempo;
    dlg.m_nValue = pDoc->Tempo();
    if (dlg.DoModal() != IDOK) return;
    // The range is checked only after OK; an out-of-range tempo is refused with a warning and the
    // old one kept.
    if (dlg.m_nValue < kLowestTempo || dlg.m_nValue > kHighestTempo) {
        MessageBox(this, txtTempoOutOfRange, txtTempoOutOfRangeCaption, MB_ICONWARNING);
        return;
    }
    // The document is changed only when the tempo really differs.
    if (dlg.m_nValue != pDoc->Tempo()) pDoc->SetTempo(dlg.m_nValue);
}

void CMirvantaView::OnInstrument()
{
    CMirvantaDoc* pDoc = GetDocument();
    CTransport& transport = pDoc->Transport();
    CInstrumentDialog dlg;
    dlg.m_nProgramChoice = pDoc->m_nProgram;
    dlg.m_nOctaveChoice = OctaveChoiceOf(g_nOctaveShift);
    if (dlg.DoModal() != IDOK) return;
    // The octave shift is application-wide, and the dialog's choice is turned into a shift
    // relative to the present one.
    const int nShift = OctaveShiftOf(dlg.m_nOctaveChoice, g_nOctaveShift);
    if (dlg.m_nProgramChoice == pDoc->m_nProgram && nShift == g_nOctaveShift) return;  // nothing to keep
    // Notes already sounding end under the old program and octave: a stop silences them.
    const bool bWasPlaying = transport.IsRunning();
    // Playback resumes only if it was running before, under the new program and octave.
    transport.Halt();
    pDoc->SetInstrument(dlg.m_nProgramChoice, nShift);
    if (bWasPlaying) transport.Resume();
}

void CMirvantaView::OnHandPosition()
{
    CMirvantaDoc* pDoc = GetDocument();
    CNumberInputDialog dlg;
    dlg.m_nMode = CNumberInputDialog::kHandPosition;
    // The dialog opens at the lowest hand position, not at any value already set.
    dlg.m_nValue = kLowestHandPosition;
    if (dlg.DoModal() != IDOK) return;
    CString text;
    // One message always follows OK: out of range, the count of notes set, or no notes to set.
    if (dlg.m_nValue < kLowestHandPosition || dlg.m_nValue > kHighestHandPosition) text = txtHandPositionOutOfRange.Get();
    else if (pDoc->SetMeasureHandPosition(dlg.m_nValue) > 0) text.Format(txtHandPositionSet, dlg.m_nValue);
    else text = txtHandPositionNoNotes.Get();
    MessageBox(this, text, txtAppCaption, MB_ICONINFORMATION);
}
