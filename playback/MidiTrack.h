#pragma once
// One track of event bytes in Standard MIDI File track syntax, played by the player's ticks.
#include <vector>

#include "platform/core/WinTypes.h"

class CSongPlayer;

class CMidiTrack {
public:
    explicit CMidiTrack(CSongPlayer* pPlayer) : m_pPlayer(pPlayer) {}

    // Ready to play; a track already at its end counts itself done at once.
    void Arm();
    enum class Advanced { waiting, wrapped };
    // Dispatches the events whose delta times the ticks cover; wrapped when the play range's end
    // sent every track back to the range's start.
    Advanced Advance(int nTicks);
    // Offsets of the measure markers, for seeking and ranges.
    void BuildMeasureIndex();
    // Maps the player's range onto byte offsets: 0, or 1 when the index cannot hold it.
    int SetRangeOffsets();
    // Moves the read position and forgets what was pending.
    void RewindTo(unsigned nPos);

    CSongPlayer* m_pPlayer;
    unsigned m_nLength = 0;
    int m_nMarkerCount = 0;
    std::vector<BYTE> m_events;
    std::vector<int> m_measureOffsets;
    std::vector<int> m_markerMeasures;  // the measure number each marker carries
    unsigned m_nPos = 0;
    int m_nPending = 0;
    BYTE m_bStatus = 0;
    unsigned m_nPeekPos = kNoPeek;
    int m_nPeekValue = 0;
    unsigned m_nRangeStartPos = 0;
    unsigned m_nRangeEndPos = 0;
    BYTE m_bFinished = 0;

    static constexpr unsigned kNoPeek = 0xFFFFFFFFu;

private:
    // The variable-length quantity at nPos; *pEnd receives the position after it.
    unsigned ReadVarLen(unsigned nPos, unsigned* pEnd) const;
    void DispatchMeta();
    void DispatchSysEx();
    void DispatchChannel();
};
