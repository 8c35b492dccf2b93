// Undo and redo: every change that passes the document's door is one step of its history.
#include "document/MirvantaDoc.h"
#include "document/UndoHistory.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "song/SongFile.h"

namespace {

// Writes the song and its tempo into memory with the same writer the song file uses. These bytes
// are the states the history keeps.
CUndoHistory::Bytes SongBytes(const CSong& song, int nTempo)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    WriteSong(ar, song, nTempo);
    // Closing the archive flushes its buffer, so the returned data holds everything written.
    ar.Close();
    return file.Data();
}

// The zero-based position of pMeasure. A pointer not in the list, or null, gives the number of
// measures: null in a three-measure song gives 3.
int MeasureIndex(const CSong& song, const Measure* pMeasure)
{
    int i = 0;
    for (const Measure* m = song.m_pFirstMeasure; m && m != pMeasure; m = m->pNext) ++i;
    return i;
}

// The measure at a position of the list; the last one when the list is shorter.
Measure* MeasureAtIndex(const CSong& song, int nIndex)
{
    Measure* m = song.m_pFirstMeasure;
    // Stops at the last measure, so index 5 in a three-measure song gives the third. Zero or a
    // negative index gives the first, and an empty list gives null.
    for (; m && m->pNext && nIndex > 0; --nIndex) m = m->pNext;
    return m;
}

}  // namespace

void CMirvantaDoc::ResetHistory()
{
    m_pHistory->Reset(SongBytes(*this, Tempo()));
}

void CMirvantaDoc::RecordHistoryStep(BOOL bWasModified, BOOL bMarksModified)
{
    // The history gets the state, where the shown measure stands, whether the change counts as a
    // modification, and whether the song was unmodified before it.
    m_pHistory->Record(SongBytes(*this, Tempo()), MeasureIndex(*this, m_pCurMeasure), bMarksModified != FALSE,
                       bWasModified == FALSE);
}

void CMirvantaDoc::RestoreHistoryState(const std::vector<BYTE>& state, int nMeasureIndex, BOOL bModified)
{
    CMemFile file(state.data(), static_cast<UINT>(state.size()));
    CArchive ar(&file, CArchive::load);
    SkipSongMagic(ar);  // the history's own bytes: the magic is known to be there
    ReadSongBody(ar);
    // The read makes the first measure current. The recorded index puts back the measure that was
    // shown, or the last one if the song is now shorter.
    m_pCurMeasure = MeasureAtIndex(*this, nMeasureIndex);
    SetModifiedFlag(bModified);
    // The restored notes carry no trustworthy computed fingering, so it is recompiled.
    m_transport.MarkFingeringStale();
    UpdateAllViews(kHintSong);
}

BOOL CMirvantaDoc::CanUndo() const
{
    return !m_transport.IsPlaying() && m_pHistory->CanUndo();
}

BOOL CMirvantaDoc::CanRedo() const
{
    return !m_transport.IsPlaying() && m_pHistory->CanRedo();
}

BOOL CMirvantaDoc::Undo()
{
    // Undo and redo are refused during playback.
    if (!CanUndo()) return FALSE;
    // The history is told whether the song stands unmodified now, and it returns the state to
    // restore along with the modified flag that goes with it.
    const CUndoHistory::Landing at = m_pHistory->Undo(IsModified() == FALSE);
    RestoreHistoryState(*at.pState, at.nMeasureIndex, at.bModified);
    return TRUE;
}

BOOL CMirvantaDoc::Redo()
{
    if (!CanRedo()) return FALSE;
    const CUndoHistory::Landing at = m_pHistory->Redo(IsModified() == FALSE);
    RestoreHistoryState(*at.pState, at.nMeasureIndex, at.bModified);
    return TRUE;
}

void CMirvantaDoc::OnEditUndo()
{
    Undo();
}

void CMirvantaDoc::OnEditRedo()
{
    Redo();
}

void CMirvantaDoc::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanUndo());
}

void CMirvantaDoc::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRedo());
}

std::size_t CMirvantaDoc::UndoMemoryBytes() const
{
    return m_pHistory->MemoryBytes();
}
