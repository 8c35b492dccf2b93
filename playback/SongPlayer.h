#pragma once
// Plays the compiled song tracks on a 1 ms timer. (Tempo and play range are song settings.)
#include <atomic>
#include <memory>
#include <vector>

#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"
#include "res/Ids.h"  // the messages the player posts

class CMidiOutDevice;
class CMidiTrack;
class CWndBase;

// Playing a list of songs: the end of a song is announced to the window.
extern int g_bPlaylistMode;

constexpr int kMidiTicksPerQuarter = 480;
// The player's tick rate: MIDI ticks per ms of timer period before the tempo division.
constexpr int kNormalTickRate = 480;
constexpr int kHalfSpeedTickRate = 240;

class CSongPlayer {
public:
    CSongPlayer();
    ~CSongPlayer();
    CSongPlayer(const CSongPlayer&) = delete;
    CSongPlayer& operator=(const CSongPlayer&) = delete;

    // 0 started, 1 already running, 2 nothing to play, 3 no timer.
    int Start();
    void Stop();
    bool IsRunning() const { return m_nTimerId.load() != 0; }
    bool AnyTrackAtEnd() const;
    void RewindAll();
    void RewindToRange();
    void SeekToMeasure(int n);
    // 0, or 1 when a track cannot map the range.
    int SetRange(int nFrom, int nTo);
    void TrackDone();
    void FreeTracks();
    CMidiTrack* TrackAt(int i) const { return m_tracks[static_cast<std::size_t>(i)].get(); }
    int TrackCount() const { return static_cast<int>(m_tracks.size()); }
    // Appends an empty track owned by the player.
    CMidiTrack* AddTrack();
    // Replaces every track by one holding these bytes, indexed by its measure markers.
    void LoadTrack(std::vector<BYTE> bytes);

    // One timer period of playback (the timer calls it; public for measurement).
    void Tick();
    // Posts to the window, when there is one.
    void Post(UINT message, WPARAM wParam);

    CMidiOutDevice* m_pDevice;
    CWndBase* m_pView = nullptr;
    int m_nPeriod = 1;
    std::atomic<UINT> m_nTimerId{0};
    CCriticalSection* m_pLock;
    int m_nSongTicks = 0;
    int m_nAccum = 0;
    int m_nActiveTracks = 0;
    int m_nTickRate = kNormalTickRate;
    int m_nTempo = 120;     // quarter notes per minute
    int m_nRangeStart = 1;
    int m_nRangeEnd = 1;
    int m_bRangeMode = 0;

private:
    static void TimerProc(UINT uTimerID, UINT uMsg, std::uintptr_t dwUser, std::uintptr_t, std::uintptr_t);
    void RewindEvery(bool bToRange);
    // Song position back to zero, and optionally out of any half-speed passage; under the lock.
    void ResetClock(bool bNormalSpeed);

    std::vector<std::unique_ptr<CMidiTrack>> m_tracks;
};
