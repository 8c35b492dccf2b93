// The document's transport: the play commands on the player, with measure numbers mapped onto the
// markers of the compiled track.
#include "document/Transport.h"

#include "document/MirvantaDoc.h"
#include "fingering/BarreExtent.h"
#include "fingering/FingeringEngine.h"
#include "playback/MidiTrack.h"
#include "playback/SongCompiler.h"

void CTransport::Detach(const CWndBase* pWnd)
{
    m_player.Stop();
    m_player.ForgetWindow(pWnd);
}

int CTransport::Compile(bool bRepair)
{
    FingeringEngine::RunOptions options;
    options.bRepair = bRepair;
    const int nResult = FingeringEngine::Run(&m_doc, options);
    // More than 200 measures: the engine stopped before its final pass.
    if (nResult != 2) m_bFingeringComputed = true;
    ComputeBarreExtent(&m_doc);
    m_player.LoadTrack(CompileTrack(m_doc));
    m_bFingeringStale = nResult != 0;
    return nResult;
}

int CTransport::CompileIfStale()
{
    return m_bFingeringStale ? Compile() : 0;
}

int CTransport::Start()
{
    return m_player.StartWithProgram(m_doc.m_nProgram);
}

int CTransport::Play()
{
    if (!m_player.IsOutputOpen()) return kPlayNoOutput;
    if (m_player.AnyTrackAtEnd()) m_player.RewindAll();
    // The user moved the score away from where the tracks stopped: play from there instead.
    const Measure* pShown = m_doc.CurrentMeasure();
    const int nStopped = m_player.PlayedMeasure();
    if (nStopped != 0 && pShown && pShown->nNumber != nStopped) m_player.SeekToMeasure(MarkerOf(pShown->nNumber));
    m_player.ClearRange();
    m_bPlaying = true;
    return Start();
}

int CTransport::HighestMeasure() const
{
    return m_doc.CountMeasures();
}

int CTransport::CheckRange(int nFrom, int nTo) const
{
    const int nLast = HighestMeasure();
    if (nFrom > nLast) return kPlayRangeFromBeyond;
    if (nTo > nLast) return kPlayRangeToBeyond;
    if (nTo < nFrom) return kPlayRangeReversed;
    return kPlayRangeFits;
}

int CTransport::PlayRange(int nFrom, int nTo)
{
    m_nRangeFrom = nFrom;
    m_nRangeTo = nTo;
    // A range of measures without notes has nothing to play.
    if (m_player.SetRange(MarkerOf(nFrom), LastMarkerUpTo(nTo)) != 0) {
        m_player.ClearRange();
        return 2;
    }
    m_bPlaying = true;
    return Start();
}

void CTransport::Halt()
{
    if (m_player.IsRunning()) m_player.Stop();
}

int CTransport::Resume()
{
    return Start();
}

void CTransport::Pause()
{
    Halt();
    SetPlaylistMode(false);
}

void CTransport::Stop()
{
    m_bPlaying = false;
    m_player.Stop();
    m_player.ResetSpeed();
    SetPlaylistMode(false);
}

int CTransport::SeekAndPlay(int nMeasure)
{
    Halt();
    m_player.SeekToMeasure(MarkerOf(nMeasure));
    return Start();
}

void CTransport::MeasureReached(int nMeasure)
{
    if (Measure* m = m_doc.FindMeasure(nMeasure)) m_doc.SetCurrentMeasure(m);
}

void CTransport::SetPlaylistMode(bool bOn)
{
    m_bPlaylist = bOn;
    m_player.AnnounceEnd(bOn);
}

void CTransport::Reset()
{
    m_bPlaying = false;
    m_bFingeringStale = true;
    m_bFingeringComputed = false;
    m_nRangeFrom = m_nRangeTo = 1;
    m_player.ClearRange();
}

int CTransport::MarkerOf(int nMeasure) const
{
    if (m_player.TrackCount() == 0) return nMeasure;
    const std::vector<int>& numbers = m_player.TrackAt(0)->m_markerMeasures;
    // The last marker ends the song; a measure without notes starts where the next one with notes does.
    const int nCount = static_cast<int>(numbers.size());
    for (int i = 0; i + 1 < nCount; ++i)
        if (numbers[static_cast<std::size_t>(i)] >= nMeasure) return i + 1;
    return nCount == 0 ? nMeasure : nCount;
}

int CTransport::LastMarkerUpTo(int nMeasure) const
{
    if (m_player.TrackCount() == 0) return nMeasure;
    const std::vector<int>& numbers = m_player.TrackAt(0)->m_markerMeasures;
    const int nCount = static_cast<int>(numbers.size());
    for (int i = 0; i + 1 < nCount; ++i)
        if (numbers[static_cast<std::size_t>(i)] > nMeasure) return i;
    return nCount == 0 ? nMeasure : nCount - 1;
}
