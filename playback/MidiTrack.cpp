/*
 * Plays a byte track as the player's clock advances: Advance adds ticks, waits out each delta time
 * and hands meta, system-exclusive and channel events to the player or its output device, keeping
 * running status. BuildMeasureIndex walks the same syntax once without sending to find the measure
 * markers, and SetRangeOffsets turns the player's measure range into the offsets Advance checks to
 * wrap.
 */
#include "playback/MidiTrack.h"

#include <algorithm>
#include <vector>

#include "platform/mm/Midi.h"
#include "playback/MidiOutDevice.h"
#include "playback/SongPlayer.h"
#include "playback/TrackFormat.h"
#include "song/Song.h"

unsigned CMidiTrack::ReadVarLen(unsigned nPos, unsigned* pEnd) const
{
    // Past the end the value is 0 and nothing is consumed.
    if (nPos >= m_nLength) {
        *pEnd = nPos;
        return 0;
    }
    std::size_t nUsed = 0;
    const std::uint32_t value = midi::ReadVarLen(m_events.data() + nPos, m_nLength - nPos, &nUsed);
    *pEnd = nPos + static_cast<unsigned>(nUsed);
    return value;
}

void CMidiTrack::Arm()
{
    m_bFinished = 0;
    if (m_nPos >= m_nLength) m_pPlayer->TrackDone();
}

void CMidiTrack::RewindTo(unsigned nPos)
{
    m_nPos = nPos;
    m_nPending = 0;
    m_bFinished = 0;
    m_bStatus = 0;
    // kNoPeek makes Advance decode the delta at the new position instead of reusing a cached one.
    m_nPeekPos = kNoPeek;
}

CMidiTrack::Advanced CMidiTrack::Advance(int nTicks)
{
    m_nPending += nTicks;
    while (!m_bFinished && m_nPos < m_nLength) {
        // A long wait decodes its delta time once.
        unsigned nAfter;
        // The delta is decoded once and cached, so calls during a long wait only compare; the read
        // below just finds the position after it.
        if (m_nPeekPos != m_nPos) {
            m_nPeekValue = static_cast<int>(ReadVarLen(m_nPos, &nAfter));
            m_nPeekPos = m_nPos;
        }
        // Unused ticks stay pending: delta 10 with 4 pending waits, and 6 more ticks let the event
        // through with 0 left.
        if (m_nPending < m_nPeekValue) return Advanced::waiting;
        ReadVarLen(m_nPos, &nAfter);
        m_nPos = nAfter;
        m_nPending -= m_nPeekValue;
        // Checked before dispatch, so the event reaching the range end is not played.
        if (m_pPlayer->m_bRangeMode && m_nPos >= m_nRangeEndPos) {
            m_pPlayer->WrapRange();
            return Advanced::wrapped;
        }
        if (m_nPos < m_nLength) {
            const BYTE first = m_events[m_nPos];
            if (first == midi::kMeta)
                DispatchMeta();
            else if (first == midi::kSysEx)
                DispatchSysEx();
            else
                DispatchChannel();
        }
        if (!m_bFinished && m_nPos >= m_nLength) m_pPlayer->TrackDone();
    }
    return Advanced::waiting;
}

void CMidiTrack::DispatchMeta()
{
    if (m_nPos + 2 > m_nLength) {
        m_nPos = m_nLength;
        return;
    }
    const BYTE type = m_events[m_nPos + 1];
    unsigned nData;
    const unsigned nLen = ReadVarLen(m_nPos + 2, &nData);
    // A length past the track is cut at its end; m_nPos moves past the event before any handler
    // runs.
    const unsigned nEnd = nLen <= m_nLength - nData ? nData + nLen : m_nLength;
    const BYTE* pData = m_events.data() + nData;
    const unsigned nAvail = nEnd - nData;
    m_nPos = nEnd;
    switch (type) {
    case midi::kMetaMarker:
        if (nAvail >= 2) {
            std::size_t nIgnored;
            // pData[0] is the marker's tag byte; the measure number follows as a variable-length
            // quantity.
            m_pPlayer->MeasurePassed(static_cast<int>(midi::ReadVarLen(pData + 1, nAvail - 1, &nIgnored)));
        }
        break;
    case midi::kMetaCue:
        if (nAvail >= 1 && pData[0] == track::kCueNormalSpeed) m_pPlayer->SetTickRate(kNormalTickRate);
        if (nAvail >= 1 && pData[0] == track::kCueHalfSpeed) m_pPlayer->SetTickRate(kHalfSpeedTickRate);
        break;
    case midi::kMetaEndOfTrack:
        m_bFinished = 1;
        m_pPlayer->TrackDone();
        break;
    case midi::kMetaTempo:
        if (nAvail >= 3) {
            // Microseconds per quarter, three big-endian bytes; 500000 gives 60000000 / 500000 =
            // 120 quarters a minute.
            const int usPerQuarter = (pData[0] << 16) | (pData[1] << 8) | pData[2];
            // Faster than one tick a millisecond cannot be played; a zero tempo would never end.
            if (usPerQuarter > 0) m_pPlayer->SetTempo(std::max(1, 60000000 / usPerQuarter));
        }
        break;
    default:
        break;
    }
}

void CMidiTrack::DispatchSysEx()
{
    unsigned nData;
    const unsigned nLen = ReadVarLen(m_nPos + 1, &nData);
    const unsigned nEnd = nLen <= m_nLength - nData ? nData + nLen : m_nLength;
    m_nPos = nEnd;
    // A display-tagged block goes to the player's hand display, without its tag, and is never
    // sent.
    if (nEnd > nData && m_events[nData] == track::kDisplayTag) {
        m_pPlayer->ShowHand(m_events.data() + nData + 1, nEnd - nData - 1);
        return;
    }
    std::vector<BYTE> message;
    // The length prefix is dropped and the kSysEx status put back in front.
    message.reserve(nEnd - nData + 1);
    message.push_back(midi::kSysEx);
    message.insert(message.end(), m_events.begin() + nData, m_events.begin() + nEnd);
    m_pPlayer->Device().SendLong(message.data(), static_cast<UINT>(message.size()));
}

void CMidiTrack::DispatchChannel()
{
    BYTE b = m_events[m_nPos];
    if (b >= 0x80) {
        m_bStatus = b;
        ++m_nPos;
    } else if (m_bStatus == 0) {
        ++m_nPos;  // a data byte with no status before it means nothing
        return;
    }
    const int n = midi::DataBytes(m_bStatus);
    if (m_nPos + n > m_nLength) {
        m_nPos = m_nLength;
        return;
    }
    const BYTE data1 = m_events[m_nPos];
    const BYTE data2 = n == 2 ? m_events[m_nPos + 1] : 0;
    m_nPos += n;
    if (!midi::CarriesKey(m_bStatus)) {
        m_pPlayer->Device().SendShort(m_bStatus, data1, data2);
        return;
    }
    // The octave shift applies at send time; a key it pushes off the keyboard is not sent. (Wide
    // arithmetic: a song file may hold any shift.)
    const long long key = data1 + 12LL * g_nOctaveShift.load();
    // Example: key 60 with shift -1 sends 48; key 5 with shift -1 would be -7 and is dropped.
    if (key >= 0 && key <= midi::kMaxDataByte) m_pPlayer->Device().SendShort(m_bStatus, static_cast<BYTE>(key), data2);
}

void CMidiTrack::BuildMeasureIndex()
{
    m_measureOffsets.clear();
    m_markerMeasures.clear();
    unsigned pos = 0;
    BYTE status = 0;
    // Keeps its own running status and steps over each event as Advance would, recording only
    // markers tagged track::kMarkerTag.
    while (pos < m_nLength) {
        unsigned nEvent;
        ReadVarLen(pos, &nEvent);
        if (nEvent >= m_nLength) break;
        const BYTE first = m_events[nEvent];
        unsigned nData;
        if (first == midi::kMeta && nEvent + 2 <= m_nLength) {
            const unsigned nLen = ReadVarLen(nEvent + 2, &nData);
            if (m_events[nEvent + 1] == midi::kMetaMarker && nLen >= 1 && nData < m_nLength &&
                m_events[nData] == track::kMarkerTag) {
                // The offset is the byte before the marker's meta byte: the last byte of its delta
                // time.
                m_measureOffsets.push_back(static_cast<int>(nEvent - 1));
                std::size_t nIgnored;
                const unsigned nAvail = std::min(nLen, m_nLength - nData) - 1;
                m_markerMeasures.push_back(static_cast<int>(midi::ReadVarLen(m_events.data() + nData + 1, nAvail, &nIgnored)));
            }
            pos = nLen <= m_nLength - nData ? nData + nLen : m_nLength;
        } else if (first == midi::kSysEx) {
            const unsigned nLen = ReadVarLen(nEvent + 1, &nData);
            pos = nLen <= m_nLength - nData ? nData + nLen : m_nLength;
        } else if (first >= 0x80) {
            status = first;
            pos = nEvent + 1 + static_cast<unsigned>(midi::DataBytes(status));
        } else {
            pos = nEvent + static_cast<unsigned>(status ? midi::DataBytes(status) : 1);
        }
    }
    m_nMarkerCount = static_cast<int>(m_measureOffsets.size());
    m_measureOffsets.shrink_to_fit();
    // Without markers the index is two zero offsets, so SetRangeOffsets accepts only the range
    // 1..1.
    if (m_nMarkerCount == 0) m_measureOffsets.assign(2, 0);
}

int CMidiTrack::SetRangeOffsets()
{
    const int n = static_cast<int>(m_measureOffsets.size());
    const int from = m_pPlayer->m_nRangeStart;
    const int to = m_pPlayer->m_nRangeEnd;
    // Also refuses ranges that start before measure 1 or end before they begin.
    if (from < 1 || to < from || n - 1 < from - 1 || n - 1 < to) return 1;
    // Example: range 3..5 starts at marker index 2 and ends at marker index 5, which must exist.
    m_nRangeStartPos = static_cast<unsigned>(m_measureOffsets[from - 1]);
    m_nRangeEndPos = static_cast<unsigned>(m_measureOffsets[to]);
    return 0;
}
