// The note dialogs the mouse opens: a double-click on a note shows its properties, a right-button
// drag from one note to the next offers to group or ungroup the two. Refused choices are shown
// beside the note and the dialog comes back; fixed fingerings that cannot sound together are
// pointed out after it closes.
#include <algorithm>

#include "dialogs/NoteLinkDialog.h"
#include "dialogs/NotePropertiesDialog.h"
#include "dialogs/NoteWarningDialog.h"
#include "document/MirvantaDoc.h"
#include "fingering/HandChecks.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DC.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"
#include "view/ScoreDraw.h"

namespace {

constexpr int kDialogBelowPixels = 10;  // dialogs and refusals open this far below the mouse
constexpr int kChooseSlur = 0, kChooseSlide = 1, kChooseUnlink = 2;
constexpr int kSetWarningX = 5, kSetWarningY = 5;  // where a refused set of notes is reported
constexpr int kMaxSetNotes = 6;

// The warning for a grouping the document refused: its text and caption.
struct LinkRefusal {
    int nChoice;
    int nResult;
    const ScrambledText* pText;
    const ScrambledText* pCaption;
};

void WarnRefusedLink(CWnd* pWnd, int nChoice, int nResult)
{
    static const LinkRefusal kRefusals[] = {
        {kChooseSlur, kLinkAlreadyOneGroup, &txtSlurAlready, &txtSlurAlreadyCaption},
        {kChooseSlur, kLinkNotAdjacent, &txtSlurApart, &txtSlurApartCaption},
        {kChooseSlur, kLinkCannotRecord, &txtSlurTooLong, &txtSlurTooLongCaption},
        {kChooseSlide, kLinkAlreadyOneGroup, &txtSlideAlready, &txtSlideAlreadyCaption},
        {kChooseSlide, kLinkNotAdjacent, &txtSlideApart, &txtSlideApartCaption},
        {kChooseSlide, kLinkCannotRecord, &txtSlideTooLong, &txtSlideTooLongCaption},
        {kChooseUnlink, kLinkNoSharedGroup, &txtUnlinkNoGroup, &txtUnlinkNoGroupCaption},
        {kChooseUnlink, kLinkCannotRecord, &txtUnlinkNoNumber, &txtUnlinkNoNumberCaption},
    };
    for (const LinkRefusal& r : kRefusals)
        if (r.nChoice == nChoice && r.nResult == nResult) MessageBox(pWnd, *r.pText, *r.pCaption, MB_ICONWARNING);
}

// A radio group with no button checked reads as the group's first choice.
int ChoiceIn(int nChoice, int nLast)
{
    return nChoice >= 0 && nChoice <= nLast ? nChoice : 0;
}

NoteChoices ChoicesOf(const CNotePropertiesDialog& dlg)
{
    NoteChoices c;
    c.nFinger = ChoiceIn(dlg.m_nFingerChoice, 5);
    c.nString = ChoiceIn(dlg.m_nStringChoice, 6);
    c.nPosition = dlg.m_nPosition;
    c.nHarmonic = ChoiceIn(dlg.m_nHarmonicChoice, kNaturalHarmonicChoices);
    c.bHalfSpeed = dlg.m_bHalfSpeed != 0;
    c.bStaccato = dlg.m_bStaccato != 0;
    return c;
}

CString RefusalText(const NoteChoiceResult& r)
{
    CString text;
    switch (r.refusal) {
    case NoteChoiceRefusal::NoOpenString: text = txtNoteNoOpenString.Get(); break;
    case NoteChoiceRefusal::OpenOnOtherString: text.Format(txtNoteOpenOnOtherString, r.nStringNumber); break;
    case NoteChoiceRefusal::FixedStringNotOpen: text.Format(txtNoteFixedStringNotOpen, r.nStringNumber); break;
    case NoteChoiceRefusal::StringCannotPlay: text = txtNoteStringCannotPlay.Get(); break;
    case NoteChoiceRefusal::OpenPitchFingered: text = txtNoteOpenPitchFingered.Get(); break;
    case NoteChoiceRefusal::None: break;
    }
    return text;
}

// What the dialog can change in a note, to tell whether an edit changed anything.
bool SameProperties(const Note& a, const Note& b)
{
    return a.nUserFinger == b.nUserFinger && a.nFinger == b.nFinger && a.nUserString == b.nUserString &&
           a.nString == b.nString && a.nFret == b.nFret && a.nHarmonic == b.nHarmonic &&
           a.nHarmonicPitch == b.nHarmonicPitch && a.nPosition == b.nPosition && a.nHalfSpeed == b.nHalfSpeed &&
           a.chStaccato == b.chStaccato;
}

}  // namespace

void CMirvantaView::OnLButtonDblClk(UINT, CPoint point)
{
    CMirvantaDoc* pDoc = GetDocument();
    if (pDoc->Transport().IsPlaying()) return;
    Note* n = NoteAt(point.x, point.y);
    if (!n) return;
    CNotePropertiesDialog dlg(this);
    dlg.SetFromNote(*n);
    CPoint ptScreen(point.x, point.y + kDialogBelowPixels);
    ClientToScreen(&ptScreen);
    dlg.m_ptScreen = ptScreen;
    n->bSelected = 1;
    DrawEditedNote(n);
    const Note before = *n;
    bool bAccepted = false;
    while (!bAccepted && dlg.DoModal() == IDOK) {
        NoteChoices choices = ChoicesOf(dlg);
        const NoteChoiceResult r = pDoc->ApplyNoteChoices(n, choices);
        bAccepted = r.refusal == NoteChoiceRefusal::None;
        if (bAccepted) break;
        dlg.m_nStringChoice = choices.nString;
        ShowNoteWarning(this, RefusalText(r), point.x, point.y + kDialogBelowPixels);
    }
    n->bSelected = 0;
    int nOrdinal = 0;
    for (Note* m = pDoc->CurrentMeasure()->pFirstNote; m; m = m->pNext) m->nOrdinal = nOrdinal++;
    // Choices applied before a refusal stay even when the dialog is then cancelled: they are a
    // change of the song like any other.
    if (bAccepted || !SameProperties(before, *n)) pDoc->SongChanged(kHintMeasureContent);
    else Invalidate(TRUE);
    CheckSimultaneousNotes();
}

void CMirvantaView::CheckSimultaneousNotes()
{
    CMirvantaDoc* pDoc = GetDocument();
    Note* set[kMaxSetNotes] = {};
    const ScrambledText* pWarning = &txtNoteStringClash;
    int k = Fingering::CheckStringClash(pDoc->CurrentMeasure(), pDoc->m_nTuning, set);
    if (k < 2) {
        pWarning = &txtNoteHandStretch;
        k = Fingering::CheckHandStretch(pDoc->CurrentMeasure(), pDoc->m_nTuning, set);
    }
    if (k < 2) return;
    const int nCount = std::min(k, kMaxSetNotes);
    for (int i = 0; i < nCount; ++i) set[i]->bSelected = 1;
    Invalidate(TRUE);
    ShowNoteWarning(this, *pWarning, kSetWarningX, kSetWarningY);
    for (int i = 0; i < nCount; ++i) set[i]->bSelected = 0;
    Invalidate(TRUE);
}

void CMirvantaView::LinkDraggedNotes(Note* pFirst, Note* pSecond, CPoint point)
{
    CMirvantaDoc* pDoc = GetDocument();
    pFirst->bSelected = pSecond->bSelected = 1;
    DrawEditedNote(pFirst);
    DrawEditedNote(pSecond);
    CNoteLinkDialog dlg(this);
    CPoint ptScreen(point.x, point.y + kDialogBelowPixels);
    ClientToScreen(&ptScreen);
    dlg.m_ptScreen = ptScreen;
    const int nChoice = dlg.DoModal() == IDOK ? dlg.m_nLinkChoice : -1;
    int nResult = kLinkDone;
    switch (nChoice) {
    case kChooseSlur: nResult = pDoc->LinkNotes(pFirst, pSecond, LinkKind::Slur); break;
    case kChooseSlide: nResult = pDoc->LinkNotes(pFirst, pSecond, LinkKind::Slide); break;
    case kChooseUnlink: nResult = pDoc->UnlinkNotes(pFirst, pSecond); break;
    default: break;
    }
    if (nResult != kLinkDone) WarnRefusedLink(this, nChoice, nResult);
    pFirst->bSelected = pSecond->bSelected = 0;
    Invalidate(TRUE);
}
