/*
 * Keeps the song as a doubly linked list of measures, each owning a doubly linked list of notes,
 * and edits it in place. The constructor and OnNewDocument start from a single 4/4 measure
 * numbered 1. The range operations find their ends with LocateRange, then unlink, deep-copy or
 * splice chains, and renumber what follows so that numbers keep running on. m_pCurMeasure must
 * point into the list, so DetachMeasures moves it when it falls inside the detached range.
 * FreeSong releases every measure and note, and both DeleteContents and the destructor go through
 * it.
 */
#include "doc/MirvantaDoc.h"

#include "playback/SongPlayer.h"
#include "platform/core/WndBase.h"

// Starts at no shift; OnNewDocument leaves it untouched.
int g_nOctaveShift = 0;

// Identifier of the measure bar's scroll bar in the main frame.
constexpr UINT kMeasureScrollBarId = 1062;

CMirvantaDoc::CMirvantaDoc() : m_pPlayer(new CSongPlayer)
{
    // The song is never empty: it starts with measure 1, and the current measure points at it.
    AppendMeasure();
    m_pCurMeasure = m_pFirstMeasure;
}

CMirvantaDoc::~CMirvantaDoc()
{
    delete m_pPlayer;
    FreeSong();
}

int CMirvantaDoc::CountMeasures() const
{
    int n = 0;
    // Walks the whole list, so the cost grows with the song's length.
    for (const Measure* m = m_pFirstMeasure; m; m = m->pNext) ++n;
    return n;
}

int CMirvantaDoc::CountAllNotes() const
{
    int n = 0;
    for (const Measure* m = m_pFirstMeasure; m; m = m->pNext) n += CountNotes(m);
    return n;
}

Measure* CMirvantaDoc::FindMeasure(int nNumber) const
{
    // Returns the first measure with that number. Numbers are expected to run 1, 2, 3… because
    // every splice renumbers.
    for (Measure* m = m_pFirstMeasure; m; m = m->pNext)
        if (m->nNumber == nNumber) return m;
    return nullptr;
}

int CMirvantaDoc::AppendMeasure()
{
    auto* pNew = new Measure{};
    // The first measure gets 4/4 and the default key. Later ones copy the meter and key of the
    // current last measure and take its number plus one; for example, after a 3/4 measure 7 comes
    // a 3/4 measure 8.
    if (!m_pFirstMeasure) {
        m_pFirstMeasure = pNew;
        pNew->nNumber = 1;
        pNew->nBeatUnit = 4;
        pNew->nBeats = 4;
        return 1;
    }
    Measure* last = m_pFirstMeasure;
    while (last->pNext) last = last->pNext;
    last->pNext = pNew;
    pNew->pPrev = last;
    pNew->nNumber = last->nNumber + 1;
    pNew->nBeatUnit = last->nBeatUnit;
    pNew->nBeats = last->nBeats;
    pNew->nKeyType = last->nKeyType;
    pNew->nKeyCount = last->nKeyCount;
    return 1;
}

namespace {

// The measures numbered from and to, or null for either when missing; to is searched after from.
struct RangeEnds {
    Measure* pFrom = nullptr;
    Measure* pTo = nullptr;
};

RangeEnds LocateRange(Measure* pFirst, int nFrom, int nTo)
{
    // Position counts let the caller reject a range whose from lies after its to. The loop stops
    // at the first measure numbered nTo; when from equals to, both ends are the same measure.
    RangeEnds r;
    int pos = 0, posFrom = -1, posTo = -1;
    for (Measure* m = pFirst; m; m = m->pNext, ++pos) {
        if (!r.pFrom && m->nNumber == nFrom) { r.pFrom = m; posFrom = pos; }
        if (m->nNumber == nTo) { r.pTo = m; posTo = pos; break; }
    }
    if (!r.pFrom || !r.pTo || posFrom > posTo) return {};
    return r;
}

}  // namespace

Measure* CMirvantaDoc::DetachMeasures(int nFrom, int nTo)
{
    const RangeEnds r = LocateRange(m_pFirstMeasure, nFrom, nTo);
    if (!r.pFrom) return nullptr;
    Measure* before = r.pFrom->pPrev;
    Measure* after = r.pTo->pNext;
    // Only the measures after the gap need renumbering. When the head is removed, they restart at
    // 1. For example, detaching 2..3 from 1..5 renumbers the old 4 and 5 as 2 and 3.
    if (before && after) {
        before->pNext = after;
        after->pPrev = before;
        RenumberMeasures(after, before->nNumber + 1);
    } else if (after) {
        m_pFirstMeasure = after;
        after->pPrev = nullptr;
        RenumberMeasures(after, 1);
    } else if (before) {
        before->pNext = nullptr;
    } else {
        // Everything was detached, so a fresh measure 1 keeps the song non-empty.
        m_pFirstMeasure = nullptr;
        AppendMeasure();
    }
    // The current measure must stay inside the song.
    for (Measure* m = r.pFrom; m; m = m->pNext) {
        if (m == m_pCurMeasure) { m_pCurMeasure = after ? after : before ? before : m_pFirstMeasure; break; }
        if (m == r.pTo) break;
    }
    // Cutting both outer links makes the returned chain free-standing.
    r.pFrom->pPrev = nullptr;
    r.pTo->pNext = nullptr;
    return r.pFrom;
}

Measure* CMirvantaDoc::CopyMeasures(int nFrom, int nTo) const
{
    const RangeEnds r = LocateRange(m_pFirstMeasure, nFrom, nTo);
    if (!r.pFrom) return nullptr;
    Measure* first = nullptr;
    Measure* prevCopy = nullptr;
    for (const Measure* m = r.pFrom;; m = m->pNext) {
        auto* copy = new Measure(*m);
        // Copies are numbered 0 and share no note links with the original. Each note is cloned and
        // re-homed through AppendNote, which points it at its copied measure.
        copy->nNumber = 0;
        copy->pFirstNote = copy->pLastNote = nullptr;
        copy->pPrev = prevCopy;
        copy->pNext = nullptr;
        if (prevCopy) prevCopy->pNext = copy;
        else first = copy;
        for (const Note* n = m->pFirstNote; n; n = n->pNext) AppendNote(copy, new Note(*n));
        prevCopy = copy;
        if (m == r.pTo) break;
    }
    return first;
}

int CMirvantaDoc::InsertMeasuresBefore(Measure* pChain, Measure* pTarget)
{
    // Returns 1 when either pointer is null and 0 after a splice. The chain is renumbered from the
    // measure before the target, so the target and everything after it shift up.
    if (!pChain || !pTarget) return 1;
    Measure* last = pChain;
    while (last->pNext) last = last->pNext;
    Measure* before = pTarget->pPrev;
    pChain->pPrev = before;
    last->pNext = pTarget;
    pTarget->pPrev = last;
    if (before) before->pNext = pChain;
    else m_pFirstMeasure = pChain;
    RenumberMeasures(pChain, before ? before->nNumber + 1 : 1);
    return 0;
}

int CMirvantaDoc::FreeSong()
{
    Measure* m = m_pFirstMeasure;
    // Each note's next pointer is saved before the note is deleted.
    while (m) {
        Measure* nextMeasure = m->pNext;
        Note* n = m->pFirstNote;
        while (n) {
            Note* nextNote = n->pNext;
            delete n;
            n = nextNote;
        }
        delete m;
        m = nextMeasure;
    }
    m_pFirstMeasure = nullptr;
    m_pCurMeasure = nullptr;
    return 0;
}

int CMirvantaDoc::ResetEditState()
{
    m_nLengthSum = 72;
    m_nNoteLength = 72;
    m_bTriplet = 0;
    m_bFingeringDirty = 1;
    m_bPlaying = 0;
    m_bFingeringValid = 0;
    // Playback range back to measure 1..1, range mode off.
    m_pPlayer->m_nRangeStart = 1;
    m_pPlayer->m_nRangeEnd = 1;
    m_pPlayer->m_bRangeMode = 0;
    return 0;
}

int CMirvantaDoc::ClearComputedFingering()
{
    for (Measure* m = m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) {
            n->nFinger = n->nUserFinger;
            // The user's string is stored one higher than nString: 3 becomes 2, and -1 stays -1.
            // The fret is always left unknown.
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
    CWndBase* bar = frame ? frame->FindChildControl(kMeasureScrollBarId) : nullptr;
    if (!bar) return;
    // The range comes first with no redraw, then the position with one.
    bar->SetScrollRange(1, nMax, FALSE);
    bar->SetScrollPos(1, TRUE);
}

BOOL CMirvantaDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument()) return FALSE;
    m_pFirstMeasure = nullptr;
    AppendMeasure();
    m_pCurMeasure = m_pFirstMeasure;
    ResetEditState();
    // Pitches from the first string to the sixth, highest first.
    static constexpr int kStandardTuning[6] = {64, 59, 55, 50, 45, 40};
    for (int i = 0; i < 6; ++i) m_nTuning[i] = kStandardTuning[i];
    m_nProgram = 24;
    m_pPlayer->m_nTempo = 120;
    m_nCapo = 0;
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
    // Only the editing state and the player's range are reset; the settings read from the file
    // stay.
    ResetEditState();
    return TRUE;
}
