#include "document/MirvantaDoc.h"

#include "fingering/BarreExtent.h"
#include "fingering/FingeringEngine.h"
#include "platform/core/WndBase.h"
#include "playback/SongCompiler.h"
#include "playback/SongPlayer.h"
#include "res/Ids.h"


CMirvantaDoc::CMirvantaDoc() : m_pPlayer(new CSongPlayer)
{
    m_pCurMeasure = m_pFirstMeasure;
}

CMirvantaDoc::~CMirvantaDoc()
{
    delete m_pPlayer;
    FreeSong();
}

Measure* CMirvantaDoc::DetachMeasures(int nFrom, int nTo)
{
    const Measure* pFrom = FindMeasure(nFrom);
    Measure* pBefore = pFrom ? pFrom->pPrev : nullptr;
    Measure* pChain = CSong::DetachMeasures(nFrom, nTo);
    // The current measure must stay inside the song: the one after the gap, else the one before.
    for (const Measure* m = pChain; m; m = m->pNext)
        if (m == m_pCurMeasure) {
            Measure* pAfter = pBefore ? pBefore->pNext : m_pFirstMeasure;
            m_pCurMeasure = pAfter ? pAfter : pBefore;
            break;
        }
    return pChain;
}

int CMirvantaDoc::FreeSong()
{
    m_pCurMeasure = nullptr;
    return CSong::FreeSong();
}

int CMirvantaDoc::ResetEditState()
{
    m_nLengthSum = 72;
    m_nNoteLength = 72;
    m_bTriplet = 0;
    m_bFingeringDirty = 1;
    m_bPlaying = 0;
    m_bFingeringValid = 0;
    m_pPlayer->ClearRange();
    return 0;
}

int CMirvantaDoc::ClearComputedFingering()
{
    for (Measure* m = m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) {
            n->nFinger = n->nUserFinger;
            n->nString = n->nUserString == -1 ? -1 : n->nUserString - 1;
            n->nFret = -1;
        }
    m_bFingeringDirty = 1;
    return 0;
}

void CMirvantaDoc::DeleteContents()
{
    FreeSong();
}

CWndBase* CMirvantaDoc::ParentFrame() const
{
    const CDocViewLink* view = GetFirstView();
    return view ? view->GetParentFrameWnd() : nullptr;
}

void CMirvantaDoc::SetMeasureScrollBar(int nMax)
{
    CWndBase* frame = ParentFrame();
    CWndBase* bar = frame ? frame->FindChildControl(IDC_MEASURE_SCROLL) : nullptr;
    if (!bar) return;
    bar->SetScrollRange(1, nMax, FALSE);
    bar->SetScrollPos(1, TRUE);
}

BOOL CMirvantaDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument()) return FALSE;
    ResetToNewSong();
    m_pCurMeasure = m_pFirstMeasure;
    ResetEditState();
    m_pPlayer->SetTempo(kNewSongTempo);
    SetMeasureScrollBar(1);
    return TRUE;
}

BOOL CMirvantaDoc::OnOpenDocument(const char* pszPathName)
{
    if (!CDocument::OnOpenDocument(pszPathName)) {
        // A failed load leaves no song behind: start over with a fresh one so the document stays usable.
        OnNewDocument();
        return FALSE;
    }
    ResetEditState();
    return TRUE;
}

int CMirvantaDoc::CompileSong()
{
    const int nResult = FingeringEngine::Run(this);
    // More than 200 measures: the engine stopped before its final pass.
    if (nResult != 2) m_bFingeringValid = 1;
    ComputeBarreExtent(this);
    m_pPlayer->LoadTrack(CompileTrack(*this));
    return nResult;
}
