#pragma once
// Plays the compiled song tracks on a 1 ms timer. (Tempo and play range are song settings.)

class CSongPlayer {
public:
    CSongPlayer() = default;
    ~CSongPlayer() = default;
    CSongPlayer(const CSongPlayer&) = delete;
    CSongPlayer& operator=(const CSongPlayer&) = delete;

    int m_nTickRate = 480;  // MIDI ticks per ms before the tempo division; 240 at half speed
    int m_nTempo = 120;     // quarter notes per minute
    int m_nRangeStart = 1;
    int m_nRangeEnd = 1;
    int m_bRangeMode = 0;
};
