#pragma once
// Plays the compiled song track on a 1 ms timer and tells its window where it is.
//
// Threads: the window thread calls the public operations; the timer thread runs Tick and, inside
// it, the tracks' dispatch. A tick holds m_pLock from start to end, and every operation that
// touches what a tick reads or writes takes the same lock; the values read without it are atomic.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"
#include "playback/TrackFormat.h"
#include "res/Ids.h"  // the messages the player posts

class CMidiOutDevice;
class CMidiTrack;
class CWndBase;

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

    // The MIDI output, opened for a window that then also receives the playing position:
    // 0, or 1 when the output cannot open. Close stops playback and forgets the window.
    int OpenOutput(CWndBase* pWnd);
    void CloseOutput();
    bool IsOutputOpen() const;
    // The window that receives the position messages; null for none. Safe while playing.
    void SetWindow(CWndBase* pWnd);
    const CWndBase* Window() const { return m_pView.load(); }
    // Forgets pWnd wherever the player holds it: the window is going away.
    void ForgetWindow(const CWndBase* pWnd);

    // Tracks. Loading or freeing stops nothing: call them while the player is stopped.
    // Replaces every track by one holding these bytes, indexed by its measure markers.
    void LoadTrack(std::vector<BYTE> bytes);
    void FreeTracks();
    // Appends an empty track the caller fills (tests build tracks byte by byte).
    CMidiTrack* AddTrack();
    int TrackCount() const { return static_cast<int>(m_tracks.size()); }
    const CMidiTrack* TrackAt(int i) const { return m_tracks[static_cast<std::size_t>(i)].get(); }
    CMidiTrack* TrackAt(int i) { return m_tracks[static_cast<std::size_t>(i)].get(); }

    // 0 started, 1 already running, 2 nothing to play, 3 no timer.
    int Start();
    // Sends the program, then starts where the tracks stand: Play and the measure bar's jumps.
    int StartWithProgram(int nProgram);
    void Stop();
    bool IsRunning() const { return m_nTimerId.load() != 0; }
    bool AnyTrackAtEnd() const;
    void RewindAll();
    // Measures count the tracks' markers here: the transport maps song measures onto them.
    void SeekToMeasure(int n);
    // Plays measures from..to over and over: 0, or 1 when a track cannot map the range.
    int SetRange(int nFrom, int nTo);
    void ClearRange();
    bool IsRangeMode() const;
    int RangeStart() const;
    int RangeEnd() const;
    // Back to normal speed, out of any half-speed passage.
    void ResetSpeed();
    // Whether the end of the tracks is announced to the window (WM_PLAY_FINISHED).
    void AnnounceEnd(bool bOn) { m_bAnnounceEnd.store(bOn); }
    // The measure of the last marker the tracks passed; 0 before the first.
    int PlayedMeasure() const { return m_nPlayedMeasure.load(); }

    int Tempo() const { return m_nTempo.load(); }
    void SetTempo(int nTempo) { m_nTempo.store(nTempo); }
    int TickRate() const;
    int SongTicks() const;
    // The timer period in ms; 1 unless a test asks for another.
    void SetPeriod(int nMs) { m_nPeriod = nMs; }

    // Copies the hand picture that a WM_PLAY_FINGERING message announces. False when the message
    // is stale (newer pictures took its place, or the tracks were replaced since) or malformed.
    bool CopyHandDisplay(WPARAM wParam, LPARAM lParam, std::uint8_t (&out)[handblock::kBytes]) const;

    // One timer period of playback (the timer calls it; public for measurement).
    void Tick();

private:
    friend class CMidiTrack;  // the tracks dispatch into the player while a tick holds the lock

    static void TimerProc(UINT uTimerID, UINT uMsg, std::uintptr_t dwUser, std::uintptr_t, std::uintptr_t);
    void RewindEvery(bool bToRange);
    // Song position back to zero, and optionally out of any half-speed passage; under the lock.
    void ResetClock(bool bNormalSpeed);

    // Called by the tracks, timer thread, lock held.
    void Post(UINT message, WPARAM wParam, LPARAM lParam = 0);
    void MeasurePassed(int nMeasure);
    void ShowHand(const BYTE* pBytes, unsigned nLength);
    void SetTickRate(int nRate) { m_nTickRate = nRate; }
    void TrackDone();
    // A range track reached the range's end: back to its start without stopping the timer.
    void WrapRange();
    CMidiOutDevice& Device() { return *m_pDevice; }

    // Hand pictures waiting for the window: a ring, so that the timer never allocates and a
    // message never points into track bytes that a recompilation frees.
    static constexpr std::size_t kHandSlots = 64;
    struct HandSlot {
        std::uint32_t nSerial = 0;
        std::array<std::uint8_t, handblock::kBytes> bytes{};
    };

    std::unique_ptr<CMidiOutDevice> m_pDevice;      // window thread; sends from the tick under the lock
    std::atomic<CWndBase*> m_pView{nullptr};        // read by the tick
    int m_nPeriod = 1;                              // window thread
    std::atomic<UINT> m_nTimerId{0};
    std::unique_ptr<CCriticalSection> m_pLock;
    int m_nSongTicks = 0;                           // under the lock
    int m_nAccum = 0;                               // under the lock
    int m_nActiveTracks = 0;                        // under the lock
    int m_nTickRate = kNormalTickRate;              // under the lock
    std::atomic<int> m_nTempo{120};                 // quarter notes per minute; the tick reads it
    int m_nRangeStart = 1;                          // under the lock
    int m_nRangeEnd = 1;                            // under the lock
    int m_bRangeMode = 0;                           // under the lock
    std::atomic<int> m_nPlayedMeasure{0};
    std::atomic<bool> m_bAnnounceEnd{false};        // read by the tick
    std::vector<std::unique_ptr<CMidiTrack>> m_tracks;  // changed only while stopped, under the lock
    std::array<HandSlot, kHandSlots> m_handSlots{};     // under the lock
    std::uint32_t m_nHandSerial = 0;                    // under the lock; the serial of the last picture
};
