// The walk through notes the fingering left without a finger or a string: each is shown in its
// measure and fixed in the finger/string dialog, checked against the guitar.
#include "dialogs/FingerStringDialog.h"
#include "dialogs/NoteWarningDialog.h"
#include "document/MirvantaDoc.h"
#include "fingering/Fretboard.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/FrameWnd.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"
#include "view/ViewLayout.h"

namespace {

// A finger or string is missing only when both the computed and the user's value are -1.
bool LacksFinger(const Note* n) { return n->nFinger == -1 && n->nUserFinger == -1; }
bool LacksString(const Note* n) { return n->nString == -1 && n->nUserString == -1; }

bool AnyNoteUnfingered(const CSong& song)
{
    // Walks every note of every measure, stopping at the first one missing a finger or a string.
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            if (LacksFinger(n) || LacksString(n)) return true;
    return false;
}

// The values the dialog fixes, worked on apart from the note so that a refused or cancelled
// answer leaves the note as it was.
struct FingerString {
    // User values are stored 1-based (choice + 1), computed ones 0-based, in both this copy and
    // the note.
    int nFinger, nUserFinger, nString, nUserString;
};

}  // namespace

// Shows the dialog again after each refusal, with the refusal's message beside the note. Returns
// true on OK, whether the note was changed or nothing was chosen, and false on cancel; only an
// accepted answer writes the note.
bool CMirvantaView::FixUnfingeredNote(Note* pNote, int nMode, CPoint ptNote)
{
    CMirvantaDoc* pDoc = GetDocument();
    CFingerStringDialog dlg(this);
    dlg.m_nMode = nMode;
    dlg.m_ptScreen = ptNote;
    ClientToScreen(&dlg.m_ptScreen);
    const auto refuse = [&](const char* pszText) { ShowNoteWarning(this, pszText, ptNote.x, ptNote.y); };
    while (dlg.DoModal() == IDOK) {
        if (dlg.m_nFingerChoice == -1 && dlg.m_nStringChoice == -1) return true;
        FingerString v{pNote->nFinger, pNote->nUserFinger, pNote->nString, pNote->nUserString};
        if (dlg.m_nFingerChoice == 0) {
            // Finger 0 means an open string, so the pitch must be one of the tuning's open
            // strings.
            const int nOpen = Fingering::OpenStringOf(pNote->nPitch, pDoc->m_nTuning);
            CString text;
            if (nOpen == -1) {
                refuse(txtNoOpenString);
                continue;
            }
            // The note's own user string must be that open string; 1-based, an open string at
            // index 2 must be user string 3. The dialog then shows the note's computed string.
            if (dlg.m_nStringChoice == -1 && v.nUserString != -1 && v.nUserString != nOpen + 1) {
                text.Format(txtOpenStringFixedOther, nOpen + 1);
                refuse(text);
                dlg.m_nStringChoice = v.nString;
                continue;
            }
            // A chosen string must be the open string itself.
            if (dlg.m_nStringChoice != -1 && dlg.m_nStringChoice != nOpen) {
                text.Format(txtOpenStringChosenOther, nOpen + 1);
                refuse(text);
                continue;
            }
            if (dlg.m_nStringChoice != -1) {
                v.nUserString = dlg.m_nStringChoice + 1;
                v.nString = dlg.m_nStringChoice;
                // Cleared so the fretted-string check below is not made for the open string
                // already set.
                dlg.m_nStringChoice = -1;  // the string is done
            }
        }
        if (dlg.m_nFingerChoice != -1) v.nUserFinger = v.nFinger = dlg.m_nFingerChoice;
        if (dlg.m_nStringChoice != -1) {
            const int nFret = Fingering::FretOnString(pNote->nPitch, dlg.m_nStringChoice, pDoc->m_nTuning);
            if (nFret == -1) {
                refuse(txtNotOnString);
                continue;
            }
            // A string where the pitch is fret 0 takes no finger but 0; the dialog then asks for
            // both, preset to the note's finger.
            if (nFret == 0 && v.nUserFinger != -1 && v.nUserFinger != 0) {
                refuse(txtOpenTakesNoFinger);
                dlg.m_nMode = kMissingBoth;
                dlg.m_nFingerChoice = v.nFinger;
                continue;
            }
            v.nUserString = dlg.m_nStringChoice + 1;
            v.nString = dlg.m_nStringChoice;
        }
        pNote->nFinger = v.nFinger;
        pNote->nUserFinger = v.nUserFinger;
        pNote->nString = v.nString;
        pNote->nUserString = v.nUserString;
        // Written only after every check passed, then the measure is reported changed.
        pDoc->SongChanged(kHintMeasureContent);
        return true;
    }
    return false;
}

void CMirvantaView::OnUnfingeredNotes()
{
    CMirvantaDoc* pDoc = GetDocument();
    // Undo and Save leave the computed fingering behind: the walk asks about a fresh one.
    pDoc->Transport().CompileIfStale();
    bool bStopped = false;
    for (Measure* m = pDoc->m_pFirstMeasure; m && !bStopped; m = m->pNext)
        for (Note* n = m->pFirstNote; n && !bStopped; n = n->pNext) {
            if (!LacksFinger(n) && !LacksString(n)) continue;
            // The dialog's mode follows which values are missing: both, only the finger, or only
            // the string.
            const int nMode = LacksFinger(n) && LacksString(n) ? kMissingBoth : LacksFinger(n) ? kMissingFinger : kMissingString;
            pDoc->SetCurrentMeasure(m);
            n->bSelected = 1;
            if (CFrameWnd* pFrame = GetParentFrame())
                if (CWndBase* pBar = pFrame->FindChildControl(IDC_MEASURE_SCROLL)) pBar->SetScrollPos(m->nNumber, TRUE);
            // Painted before the point is taken: the score's place depends on the measure shown.
            Invalidate();
            // Painted now so the note's screen point below matches the measure shown.
            UpdateWindow();
            // The dialog is placed 10 pixels into the note's bar and 15 pixels below its row top.
            FixUnfingeredNote(n, nMode, CPoint(g_nScoreLeft + n->nStart + 10, g_nScoreTop + n->nStaffY + 15));
            n->bSelected = 0;
            Invalidate();
            // Any answer but Yes ends both loops.
            bStopped = MessageBox(this, txtUnfingeredGoOn, txtUnfingeredGoOnCaption, MB_ICONQUESTION | MB_YESNO) != IDYES;
        }
    // Rechecks the whole song, since notes may still lack a finger or string after the walk.
    if (AnyNoteUnfingered(*pDoc)) {
        if (bStopped) {
            MessageBox(this, txtUnfingeredRemain, txtAppCaption, MB_ICONWARNING);
        } else if (MessageBox(this, txtUnfingeredAgain, txtAppCaption, MB_ICONQUESTION | MB_YESNO) == IDYES) {
            // Posted rather than called, so the new walk starts after this one has returned.
            PostMessage(WM_COMMAND, ID_UNFINGERED_NOTES, 0);
        }
    } else {
        MessageBox(this, txtUnfingeredNone, txtAppCaption, MB_ICONINFORMATION);
    }
    // Paints the deselection now rather than waiting for the next paint.
    UpdateWindow();
}
