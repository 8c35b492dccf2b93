/*
 * Keeps the document's own state consistent around the measure list it inherits from CSong: the
 * current measure, the note-input state, the transport and the undo history. New, TakeSong and the
 * sample load each put in a whole song, reset the edit state and the history, and tell the views
 * with kHintSong. An edit instead ends in SongChanged, which sets the modified flag, marks the
 * fingering stale, records one history step and then updates the views. The current measure is
 * moved back into the list when measures are detached, and set to null when the song is freed.
 */
#include "document/MirvantaDoc.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "document/UndoHistory.h"
#include "platform/core/WndBase.h"


// The history must exist before ResetHistory records the starting state.
CMirvantaDoc::CMirvantaDoc() : m_pHistory(std::make_unique<CUndoHistory>())
{
    m_pCurMeasure = m_pFirstMeasure;
    ResetHistory();
}

CMirvantaDoc::~CMirvantaDoc()
{
    FreeSong();
}

Measure* CMirvantaDoc::DetachMeasures(int nFrom, int nTo)
{
    const Measure* pFrom = FindMeasure(nFrom);
    // The neighbour before the range is found before the detach, which rewires the links.
    Measure* pBefore = pFrom ? pFrom->pPrev : nullptr;
    Measure* pChain = CSong::DetachMeasures(nFrom, nTo);
    // The current measure must stay inside the song: the one after the gap, else the one before.
    for (const Measure* m = pChain; m; m = m->pNext)
        if (m == m_pCurMeasure) {
            Measure* pAfter = pBefore ? pBefore->pNext : m_pFirstMeasure;
            // Take measures A B C D. Detaching B and C while C is current makes D current.
            // Detaching C and D while D is current leaves no measure after the gap, so B becomes
            // current.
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
    m_transport.Reset();
    return 0;
}

int CMirvantaDoc::ClearComputedFingering()
{
    for (Measure* m = m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) {
            n->nFinger = n->nUserFinger;
            // The user's string is stored one-based with -1 for none, while the computed string is
            // zero-based: user string 3 gives string 2.
            n->nString = n->nUserString == -1 ? -1 : n->nUserString - 1;
            n->nFret = -1;
        }
    m_transport.MarkFingeringStale();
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
    m_transport.Player().SetTempo(kNewSongTempo);
    ResetHistory();
    UpdateAllViews(kHintSong);
    return TRUE;
}

void CMirvantaDoc::TakeSong(CSong& song, int nTempo, int nOctaveShift)
{
    OnNewDocument();
    // The new song that OnNewDocument just built is freed before the taken measures go in.
    FreeSong();
    // The source song is left with no measures, so it cannot free the ones this document now owns.
    m_pFirstMeasure = std::exchange(song.m_pFirstMeasure, nullptr);
    std::copy(std::begin(song.m_nTuning), std::end(song.m_nTuning), m_nTuning);
    m_nProgram = song.m_nProgram;
    m_nCapo = song.m_nCapo;
    g_nOctaveShift = nOctaveShift;
    m_transport.Player().SetTempo(nTempo);
    m_pCurMeasure = m_pFirstMeasure;
    ResetEditState();
    ResetHistory();
    UpdateAllViews(kHintSong);
}

void CMirvantaDoc::SongChanged(SongHint hint, BOOL bMarkModified, BOOL bFingering)
{
    // The flag from before the change lets the history tell whether this step is the one that made
    // the song modified.
    const BOOL bWasModified = IsModified();
    if (bMarkModified) SetModifiedFlag();
    if (bFingering) m_transport.MarkFingeringStale();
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
    // Nothing at all was read, so FALSE is returned.
    if (!m_pFirstMeasure) return FALSE;
    m_pCurMeasure = m_pFirstMeasure;
    UpdateAllViews(kHintSong);
    return TRUE;
}
