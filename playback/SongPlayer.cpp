/*
 * Plays the loaded tracks from a periodic multimedia timer and reports progress to a window. Start
 * arms the tracks and creates the timer; each timer callback takes the lock and runs Tick, which
 * turns elapsed milliseconds into MIDI ticks and advances every unfinished track. While that lock
 * is held, the tracks call back into MeasurePassed, ShowHand, SetTickRate, TrackDone and
 * WrapRange. Stop clears the timer identifier under the lock before killing the timer outside it.
 * Hand pictures are copied into a ring of serial-numbered slots, from which the window copies them
 * back by the serial its message carries.
 */
#include "playback/SongPlayer.h"

#include <algorithm>
#include <cstring>

#include "platform/core/WndBase.h"
#include "platform/mm/MMSystem.h"
#include "platform/mm/Midi.h"
#include "playback/MidiOutDevice.h"
#include "playback/MidiTrack.h"

namespace {
// Each retry loop below makes at most kMaxRetries + 1 calls, because its counter runs from 0
// through kMaxRetries inclusive.
constexpr int kMaxRetries = 50;
}  // namespace

CSongPlayer::CSongPlayer() : m_pDevice(std::make_unique<CMidiOutDevice>()), m_pLock(std::make_unique<CCriticalSection>())
{
}

CSongPlayer::~CSongPlayer()
{
    Stop();
    FreeTracks();
    // A timer that stopped itself may still be leaving its last tick: let it go first.
    m_pLock->Lock();
    m_pLock->Unlock();
}

int CSongPlayer::OpenOutput(CWndBase* pWnd)
{
    Stop();
    m_pDevice->m_hWndOwner = pWnd;
    m_pDevice->m_uDeviceId = MIDI_MAPPER;
    if (m_pDevice->Open() != 0) return 1;
    // Opening resets the period to 1 ms, so a period set earlier with SetPeriod does not survive a
    // reopen.
    m_nPeriod = 1;
    SetWindow(pWnd);
    return 0;
}

void CSongPlayer::CloseOutput()
{
    Stop();
    // Taking the lock after Stop means that a tick still in progress finishes before the device
    // closes under it.
    CSingleLock lock(m_pLock.get(), TRUE);
    m_pDevice->Close();
    m_pDevice->m_hWndOwner = nullptr;
    m_pView.store(nullptr);
}

bool CSongPlayer::IsOutputOpen() const { return m_pDevice->IsOpen(); }

void CSongPlayer::SetWindow(CWndBase* pWnd) { m_pView.store(pWnd); }

void CSongPlayer::ForgetWindow(const CWndBase* pWnd)
{
    CSingleLock lock(m_pLock.get(), TRUE);
    CWndBase* pExpected = const_cast<CWndBase*>(pWnd);
    // The view is cleared only if it still is pWnd, so a window set since then stays.
    m_pView.compare_exchange_strong(pExpected, nullptr);
    if (m_pDevice->m_hWndOwner == pWnd) m_pDevice->m_hWndOwner = nullptr;
}

void CSongPlayer::TimerProc(UINT uTimerID, UINT, std::uintptr_t dwUser, std::uintptr_t, std::uintptr_t)
{
    // dwUser is the this pointer that Start handed to timeSetEvent.
    auto* pPlayer = reinterpret_cast<CSongPlayer*>(dwUser);
    try {
        CSingleLock lock(pPlayer->m_pLock.get(), TRUE);
        // A tick of a timer that Stop has already let go of.
        if (uTimerID != pPlayer->m_nTimerId.load()) return;
        pPlayer->Tick();
    } catch (...) {
        pPlayer->Stop();
    }
}

int CSongPlayer::Start()
{
    CSingleLock lock(m_pLock.get(), TRUE);
    if (IsRunning()) return 1;
    m_nAccum = 0;
    // Each track that finishes calls TrackDone, which counts this number down; the timer stops
    // when it reaches zero.
    m_nActiveTracks = TrackCount();
    for (auto& t : m_tracks) t->Arm();
    if (m_nActiveTracks <= 0) return 2;
    // This raises the system timer resolution to the period; Stop, or the failure path below,
    // undoes it with timeEndPeriod.
    timeBeginPeriod(static_cast<UINT>(m_nPeriod));
    const UINT id = timeSetEvent(static_cast<UINT>(m_nPeriod), 1, &TimerProc, reinterpret_cast<DWORD_PTR>(this),
                                 TIME_PERIODIC);
    if (id == 0) {
        timeEndPeriod(static_cast<UINT>(m_nPeriod));
        return 3;
    }
    // The timer can fire before this store, but its callback waits for the lock that Start holds,
    // so the first tick already sees the new identifier.
    m_nTimerId.store(id);
    return 0;
}

int CSongPlayer::StartWithProgram(int nProgram)
{
    // The program number is masked to a MIDI data byte before it is sent.
    m_pDevice->SendShort(midi::kProgramChange, static_cast<BYTE>(nProgram & midi::kMaxDataByte), 0);
    return Start();
}

void CSongPlayer::Stop()
{
    UINT id;
    {
        // Once the identifier is cleared under the lock, no tick of the old timer does any work.
        CSingleLock lock(m_pLock.get(), TRUE);
        id = m_nTimerId.exchange(0);
    }
    // The kill happens after the lock is released, so a tick already waiting on the lock gets in,
    // sees identifier 0 and returns.
    if (id != 0) {
        for (int i = 0; i <= kMaxRetries && timeKillEvent(id) != TIMERR_NOERROR; ++i) {}
        for (int i = 0; i <= kMaxRetries && timeEndPeriod(static_cast<UINT>(m_nPeriod)) != TIMERR_NOERROR; ++i) {}
    }
    // This silences the device on every Stop, even when no timer was running.
    m_pDevice->Reset();
}

void CSongPlayer::Tick()
{
    CSingleLock lock(m_pLock.get(), TRUE);
    // A tempo above 60000 would make a quarter note last no time at all.
    const int nTempo = m_nTempo.load();
    // For example, tempo 120 gives 500 ms per quarter. At tick rate 480 and a 1 ms period, the
    // first tick accumulates 480, which makes 0 ticks. The second tick accumulates 960, which
    // makes 1 tick and keeps 460. That works out to 480 ticks per quarter at 120 beats per minute;
    // at half speed, 240 per ms halves it.
    const int nMsPerQuarter = nTempo > 0 && nTempo <= 60000 ? 60000 / nTempo : 1;
    m_nAccum += m_nTickRate * m_nPeriod;
    const int nTicks = m_nAccum / nMsPerQuarter;
    m_nAccum %= nMsPerQuarter;
    if (nTicks <= 0) return;
    // A wrapped range rewinds every track: the loop must not go on with the others' old positions.
    for (std::size_t i = 0; i < m_tracks.size(); ++i)
        if (!m_tracks[i]->m_bFinished && m_tracks[i]->Advance(nTicks) == CMidiTrack::Advanced::wrapped) break;
    m_nSongTicks += nTicks;
}

void CSongPlayer::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWndBase* pView = m_pView.load()) pView->PostMessage(message, wParam, lParam);
}

void CSongPlayer::MeasurePassed(int nMeasure)
{
    m_nPlayedMeasure.store(nMeasure);
    Post(WM_PLAY_MEASURE, static_cast<WPARAM>(nMeasure));
}

void CSongPlayer::ShowHand(const BYTE* pBytes, unsigned nLength)
{
    // A picture of another size is not one this program wrote.
    if (nLength != static_cast<unsigned>(handblock::kBytes)) return;
    // Serials start at 1, so 0 never names a picture. A slot is reused after 64 more pictures, and
    // the older message's serial then no longer matches.
    const std::uint32_t nSerial = ++m_nHandSerial;
    HandSlot& slot = m_handSlots[nSerial % kHandSlots];
    slot.nSerial = nSerial;
    std::memcpy(slot.bytes.data(), pBytes, handblock::kBytes);
    Post(WM_PLAY_FINGERING, static_cast<WPARAM>(nSerial), static_cast<LPARAM>(handblock::kBytes));
}

bool CSongPlayer::CopyHandDisplay(WPARAM wParam, LPARAM lParam, std::uint8_t (&out)[handblock::kBytes]) const
{
    if (lParam != static_cast<LPARAM>(handblock::kBytes)) return false;
    CSingleLock lock(m_pLock.get(), TRUE);
    const auto nSerial = static_cast<std::uint32_t>(wParam);
    const HandSlot& slot = m_handSlots[nSerial % kHandSlots];
    // Cleared slots carry serial 0, so without the zero check a message with serial 0 would match
    // an empty slot.
    if (nSerial == 0 || slot.nSerial != nSerial) return false;
    std::memcpy(out, slot.bytes.data(), handblock::kBytes);
    return true;
}

bool CSongPlayer::AnyTrackAtEnd() const
{
    // True as soon as any track's position has reached its length; false when there are no tracks.
    for (const auto& t : m_tracks)
        if (t->m_nPos >= t->m_nLength) return true;
    return false;
}

void CSongPlayer::RewindEvery(bool bToRange)
{
    CSingleLock lock(m_pLock.get(), TRUE);
    // Each track goes either to its own range start position or to its beginning.
    for (auto& t : m_tracks) t->RewindTo(bToRange ? t->m_nRangeStartPos : 0);
    ResetClock(bToRange);
}

void CSongPlayer::ResetClock(bool bNormalSpeed)
{
    if (bNormalSpeed) m_nTickRate = kNormalTickRate;
    m_nSongTicks = 0;
    m_nAccum = 0;
}

// The tick rate is kept here, unlike a range wrap, a seek or a new range, which all return to
// normal speed.
void CSongPlayer::RewindAll() { RewindEvery(false); }

void CSongPlayer::WrapRange()
{
    // Notes held over the range's end must not ring on into its start.
    m_pDevice->Reset();
    RewindEvery(true);
    // Every track is active again after the wrap, including any that had finished before the
    // range's end.
    m_nActiveTracks = TrackCount();
}

void CSongPlayer::SeekToMeasure(int n)
{
    CSingleLock lock(m_pLock.get(), TRUE);
    for (auto& t : m_tracks) {
        const int nOffsets = static_cast<int>(t->m_measureOffsets.size());
        // A measure number below 1 or beyond a track's marker count falls back to measure 1; a
        // track with no markers rewinds to byte 0.
        const int k = (n < 1 || n > nOffsets) ? 1 : n;
        t->RewindTo(nOffsets ? static_cast<unsigned>(t->m_measureOffsets[static_cast<std::size_t>(k - 1)]) : 0);
    }
    ResetClock(true);
}

int CSongPlayer::SetRange(int nFrom, int nTo)
{
    CSingleLock lock(m_pLock.get(), TRUE);
    m_bRangeMode = 1;
    m_nRangeStart = nFrom;
    m_nRangeEnd = nTo;
    for (auto& t : m_tracks) {
        // On failure, range mode and its bounds stay set, and the tracks before this one have
        // already been rewound.
        if (t->SetRangeOffsets() != 0) return 1;
        t->RewindTo(t->m_nRangeStartPos);
    }
    ResetClock(true);
    return 0;
}

void CSongPlayer::ClearRange()
{
    CSingleLock lock(m_pLock.get(), TRUE);
    // Clearing the range moves no track and leaves the speed as it is.
    m_bRangeMode = 0;
    m_nRangeStart = 1;
    m_nRangeEnd = 1;
}

bool CSongPlayer::IsRangeMode() const
{
    CSingleLock lock(m_pLock.get(), TRUE);
    return m_bRangeMode != 0;
}

int CSongPlayer::RangeStart() const
{
    CSingleLock lock(m_pLock.get(), TRUE);
    return m_nRangeStart;
}

int CSongPlayer::RangeEnd() const
{
    CSingleLock lock(m_pLock.get(), TRUE);
    return m_nRangeEnd;
}

void CSongPlayer::ResetSpeed()
{
    CSingleLock lock(m_pLock.get(), TRUE);
    m_nTickRate = kNormalTickRate;
}

int CSongPlayer::TickRate() const
{
    CSingleLock lock(m_pLock.get(), TRUE);
    return m_nTickRate;
}

int CSongPlayer::SongTicks() const
{
    CSingleLock lock(m_pLock.get(), TRUE);
    return m_nSongTicks;
}

void CSongPlayer::TrackDone()
{
    CSingleLock lock(m_pLock.get(), TRUE);
    // Only the last active track to finish stops playback and, if announcing is on, posts the end
    // message.
    if (--m_nActiveTracks > 0) return;
    Stop();
    if (m_bAnnounceEnd.load()) Post(WM_PLAY_FINISHED, 0);
}

void CSongPlayer::FreeTracks()
{
    CSingleLock lock(m_pLock.get(), TRUE);
    m_tracks.clear();
    // Pictures announced for the old tracks are stale now.
    m_handSlots.fill({});
    // The played measure goes back to 0, meaning "before the first marker".
    m_nPlayedMeasure.store(0);
    // The next tracks start from their beginning: no slow passage and no position carry over.
    ResetClock(true);
}

CMidiTrack* CSongPlayer::AddTrack()
{
    CSingleLock lock(m_pLock.get(), TRUE);
    m_tracks.push_back(std::make_unique<CMidiTrack>(this));
    return m_tracks.back().get();
}

void CSongPlayer::LoadTrack(std::vector<BYTE> bytes)
{
    CSingleLock lock(m_pLock.get(), TRUE);
    FreeTracks();
    CMidiTrack* pTrack = AddTrack();
    pTrack->m_events = std::move(bytes);
    // The track's length is its byte count, the limit that AnyTrackAtEnd compares positions
    // against.
    pTrack->m_nLength = static_cast<unsigned>(pTrack->m_events.size());
    pTrack->BuildMeasureIndex();
}
