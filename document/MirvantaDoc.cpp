#include "document/MirvantaDoc.h"

#include "document/UndoHistory.h"
#include "fingering/BarreExtent.h"
#include "fingering/FingeringEngine.h"
#include "platform/core/WndBase.h"
#include "playback/SongCompiler.h"
#include "playback/SongPlayer.h"


CMirvantaDoc::CMirvantaDoc() : m_pPlayer(new CSongPlayer), m_pHistory(std::make_unique<CUndoHistory>())
{
    m_pCurMeasure = m_pFirstMeasure;
    ResetHistory();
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

BOOL CMirvantaDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument()) return FALSE;
    ResetToNewSong();
    m_pCurMeasure = m_pFirstMeasure;
    ResetEditState();
    m_pPlayer->SetTempo(kNewSongTempo);
    ResetHistory();
    UpdateAllViews(kHintSong);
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

void CMirvantaDoc::SongChanged(SongHint hint, BOOL bMarkModified, BOOL bFingering)
{
    const BOOL bWasModified = IsModified();
    if (bMarkModified) SetModifiedFlag();
    if (bFingering) m_bFingeringDirty = 1;
    RecordHistoryStep(bWasModified, bMarkModified);
    UpdateAllViews(hint);
}

void CMirvantaDoc::SetCurrentMeasure(Measure* pMeasure)
{
    m_pCurMeasure = pMeasure ? pMeasure : m_pFirstMeasure;
    UpdateAllViews(kHintCurrentMeasure);
}

void CMirvantaDoc::AppendMeasureAtEnd()
{
    AppendMeasure();
    Measure* pLast = m_pFirstMeasure;
    while (pLast->pNext) pLast = pLast->pNext;
    m_pCurMeasure = pLast;
    // An empty measure at the end: the file counts it only once notes go in, so the modified
    // flag stays as it was; the compiled track needs its marker.
    SongChanged(kHintMeasureList, FALSE);
}

BOOL CMirvantaDoc::LoadSampleSong(const unsigned char* pBytes, std::size_t nSize)
{
    DeleteContents();
    ResetEditState();
    SetModifiedFlag(FALSE);
    LoadSongBytes(pBytes, nSize);  // a cut-off sample keeps what was read
    if (!m_pFirstMeasure) return FALSE;
    m_pCurMeasure = m_pFirstMeasure;
    UpdateAllViews(kHintSong);
    return TRUE;
}
