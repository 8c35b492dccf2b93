#pragma once
// The document's one way to play its song: play, a range, pause, stop, seek, the compilation the
// player needs, and the playlist mode. The windows, the tool and listening drive only this.
#include "playback/SongPlayer.h"

class CMirvantaDoc;
class CWndBase;

// Why a play range does not fit the song, in the order the checks run.
enum PlayRangeRefusal {
    kPlayRangeFits = 0,
    kPlayRangeFromBeyond,  // the range starts after the last measure
    kPlayRangeToBeyond,    // the range ends after the last measure
    kPlayRangeReversed,    // the range ends before it starts
};

// What Play and PlayRange report: 0 playing, else the player's start failure (2 nothing to play,
// 3 no timer), or kPlayNoOutput.
constexpr int kPlayNoOutput = 4;

class CTransport {
public:
    explicit CTransport(CMirvantaDoc& doc) : m_doc(doc) {}
    CTransport(const CTransport&) = delete;
    CTransport& operator=(const CTransport&) = delete;

    // The output, opened for the window that receives the playing position.
    int OpenOutput(CWndBase* pWnd) { return m_player.OpenOutput(pWnd); }
    bool IsOutputOpen() const { return m_player.IsOutputOpen(); }
    // Stops and closes the output (a WAV output writes its last samples here).
    void CloseOutput() { m_player.CloseOutput(); }
    // The window is going away: the player stops and no longer posts to it.
    void Detach(const CWndBase* pWnd);

    // Playing: the guitar shows from a play command until Stop, also while paused.
    bool IsPlaying() const { return m_bPlaying; }
    // The sound runs (not paused).
    bool IsRunning() const { return m_player.IsRunning(); }

    // The fingering and the compiled track follow the song once compiled after the last change.
    bool IsFingeringStale() const { return m_bFingeringStale; }
    void MarkFingeringStale() { m_bFingeringStale = true; }
    // Fingered once since the song was loaded (the engine reached its final pass).
    bool IsFingeringComputed() const { return m_bFingeringComputed; }
    // States set from outside a play command: pictures, benchmarks and tests that start from them.
    void SetFingeringStale(bool bStale) { m_bFingeringStale = bStale; }
    void SetFingeringComputed(bool bComputed) { m_bFingeringComputed = bComputed; }
    void SetPlaying(bool bPlaying) { m_bPlaying = bPlaying; }
    // Fingers and compiles the song into the player; the engine's result (0 complete). Without the
    // repair, the rules' result alone.
    int Compile(bool bRepair = true);
    // Compile when stale: 0 when up to date; an incomplete result stays stale for next time.
    int CompileIfStale();

    // Plays from the measure shown (where the tracks stopped unless the user moved on), out of
    // range mode; the last range is kept for the range dialog.
    int Play();
    // The highest measure a range may name, and the last range played (1-1 before any).
    int HighestMeasure() const;
    int RangeFrom() const { return m_nRangeFrom; }
    int RangeTo() const { return m_nRangeTo; }
    int CheckRange(int nFrom, int nTo) const;
    // Plays a checked range over and over.
    int PlayRange(int nFrom, int nTo);
    // Silences the sound where it stands; Resume goes on from there.
    void Halt();
    int Resume();
    // Halt, and the playlist ends.
    void Pause();
    // Back to editing: the sound stops, normal speed, no playlist.
    void Stop();
    // Goes on playing from a measure (the measure bar's jumps during playback).
    int SeekAndPlay(int nMeasure);
    // The player passed the marker of a measure: the document shows it.
    void MeasureReached(int nMeasure);

    // Playing a list of songs: the end of each song is announced to the window.
    bool IsPlaylistMode() const { return m_bPlaylist; }
    void SetPlaylistMode(bool bOn);

    // A new song: editing, stale, no range.
    void Reset();

    // The player itself, for the track it holds and the tempo.
    CSongPlayer& Player() { return m_player; }
    const CSongPlayer& Player() const { return m_player; }

private:
    // The player's position of measure nMeasure: measures without notes have no marker of their own.
    int MarkerOf(int nMeasure) const;
    // The last marker inside the measures up to nMeasure, counted from 1.
    int LastMarkerUpTo(int nMeasure) const;
    int Start();

    CMirvantaDoc& m_doc;
    CSongPlayer m_player;
    bool m_bPlaying = false;
    bool m_bFingeringStale = true;
    bool m_bFingeringComputed = false;
    bool m_bPlaylist = false;
    int m_nRangeFrom = 1;
    int m_nRangeTo = 1;
};
