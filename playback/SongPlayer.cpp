#include "playback/SongPlayer.h"

#include "platform/core/WndBase.h"
#include "platform/mm/MMSystem.h"
#include "playback/MidiOutDevice.h"
#include "playback/MidiTrack.h"

int g_bPlaylistMode = 0;

namespace {
constexpr int kMaxRetries = 50;
}  // namespace

CSongPlayer::CSongPlayer() : m_pDevice(new CMidiOutDevice), m_pLock(new CCriticalSection) {}

CSongPlayer::~CSongPlayer()
{
    Stop();
    FreeTracks();
    // A timer that stopped itself may still be leaving its last tick: let it go first.
    m_pLock->Lock();
    m_pLock->Unlock();
    delete m_pDevice;
    delete m_pLock;
}

void CSongPlayer::TimerProc(UINT uTimerID, UINT, std::uintptr_t dwUser, std::uintptr_t, std::uintptr_t)
{
    auto* pPlayer = reinterpret_cast<CSongPlayer*>(dwUser);
    try {
        CSingleLock lock(pPlayer->m_pLock, TRUE);
        // A tick of a timer that Stop has already let go of.
        if (uTimerID != pPlayer->m_nTimerId.load()) return;
        pPlayer->Tick();
    } catch (...) {
        pPlayer->Stop();
    }
}

int CSongPlayer::Start()
{
    CSingleLock lock(m_pLock, TRUE);
    if (IsRunning()) return 1;
    m_nAccum = 0;
    m_nActiveTracks = TrackCount();
    for (auto& t : m_tracks) t->Arm();
    if (m_nActiveTracks <= 0) return 2;
    timeBeginPeriod(static_cast<UINT>(m_nPeriod));
    const UINT id = timeSetEvent(static_cast<UINT>(m_nPeriod), 1, &TimerProc, reinterpret_cast<DWORD_PTR>(this),
                                 TIME_PERIODIC);
    if (id == 0) {
        timeEndPeriod(static_cast<UINT>(m_nPeriod));
        return 3;
    }
    m_nTimerId.store(id);
    return 0;
}

void CSongPlayer::Stop()
{
    UINT id;
    {
        // Once the identifier is cleared under the lock, no tick of the old timer does any work.
        CSingleLock lock(m_pLock, TRUE);
        id = m_nTimerId.exchange(0);
    }
    if (id != 0) {
        for (int i = 0; i <= kMaxRetries && timeKillEvent(id) != TIMERR_NOERROR; ++i) {}
        for (int i = 0; i <= kMaxRetries && timeEndPeriod(static_cast<UINT>(m_nPeriod)) != TIMERR_NOERROR; ++i) {}
    }
    m_pDevice->Reset();
}

void CSongPlayer::Tick()
{
    CSingleLock lock(m_pLock, TRUE);
    // A tempo above 60000 would make a quarter note last no time at all.
    const int nMsPerQuarter = m_nTempo > 0 && m_nTempo <= 60000 ? 60000 / m_nTempo : 1;
    m_nAccum += m_nTickRate * m_nPeriod;
    const int nTicks = m_nAccum / nMsPerQuarter;
    m_nAccum %= nMsPerQuarter;
    if (nTicks <= 0) return;
    for (std::size_t i = 0; i < m_tracks.size(); ++i)
        if (!m_tracks[i]->m_bFinished) m_tracks[i]->Advance(nTicks);
    m_nSongTicks += nTicks;
}

void CSongPlayer::Post(UINT message, WPARAM wParam)
{
    if (m_pView) m_pView->PostMessage(message, wParam, 0);
}

bool CSongPlayer::AnyTrackAtEnd() const
{
    for (const auto& t : m_tracks)
        if (t->m_nPos >= t->m_nLength) return true;
    return false;
}

void CSongPlayer::RewindEvery(bool bToRange)
{
    CSingleLock lock(m_pLock, TRUE);
    for (auto& t : m_tracks) t->RewindTo(bToRange ? t->m_nRangeStartPos : 0);
    ResetClock(bToRange);
}

void CSongPlayer::ResetClock(bool bNormalSpeed)
{
    if (bNormalSpeed) m_nTickRate = kNormalTickRate;
    m_nSongTicks = 0;
    m_nAccum = 0;
}

void CSongPlayer::RewindAll() { RewindEvery(false); }
void CSongPlayer::RewindToRange() { RewindEvery(true); }

void CSongPlayer::SeekToMeasure(int n)
{
    CSingleLock lock(m_pLock, TRUE);
    for (auto& t : m_tracks) {
        const int nOffsets = static_cast<int>(t->m_measureOffsets.size());
        const int k = (n < 1 || n > nOffsets) ? 1 : n;
        t->RewindTo(nOffsets ? static_cast<unsigned>(t->m_measureOffsets[k - 1]) : 0);
    }
    ResetClock(true);
}

int CSongPlayer::SetRange(int nFrom, int nTo)
{
    CSingleLock lock(m_pLock, TRUE);
    m_bRangeMode = 1;
    m_nRangeStart = nFrom;
    m_nRangeEnd = nTo;
    for (auto& t : m_tracks) {
        if (t->SetRangeOffsets() != 0) return 1;
        t->RewindTo(t->m_nRangeStartPos);
    }
    ResetClock(true);
    return 0;
}

void CSongPlayer::TrackDone()
{
    CSingleLock lock(m_pLock, TRUE);
    if (--m_nActiveTracks > 0) return;
    Stop();
    if (g_bPlaylistMode) Post(WM_PLAY_FINISHED, 0);
}

void CSongPlayer::FreeTracks()
{
    CSingleLock lock(m_pLock, TRUE);
    m_tracks.clear();
    // The next tracks start from their beginning: no slow passage and no position carry over.
    ResetClock(true);
}

CMidiTrack* CSongPlayer::AddTrack()
{
    CSingleLock lock(m_pLock, TRUE);
    m_tracks.push_back(std::make_unique<CMidiTrack>(this));
    return m_tracks.back().get();
}

void CSongPlayer::LoadTrack(std::vector<BYTE> bytes)
{
    FreeTracks();
    CMidiTrack* pTrack = AddTrack();
    CSingleLock lock(m_pLock, TRUE);
    pTrack->m_events = std::move(bytes);
    pTrack->m_nLength = static_cast<unsigned>(pTrack->m_events.size());
    pTrack->BuildMeasureIndex();
}
