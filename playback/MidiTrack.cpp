#include "playback/MidiTrack.h"

#include <algorithm>
#include <vector>

#include "playback/MidiOutDevice.h"
#include "playback/SongPlayer.h"
#include "song/Song.h"

namespace {

constexpr BYTE kMeta = 0xFF;
constexpr BYTE kSysEx = 0xF0;
constexpr BYTE kMetaMarker = 0x06;
constexpr BYTE kMetaCue = 0x07;
constexpr BYTE kMetaEndOfTrack = 0x2F;
constexpr BYTE kMetaTempo = 0x51;
constexpr BYTE kMarkerTag = 0xDE;
constexpr BYTE kDisplayTag = 0xFE;
constexpr BYTE kCueHalfSpeed = 0xA1;
constexpr BYTE kCueNormalSpeed = 0xA0;

// Program change and channel pressure carry one data byte, the rest two.
int DataBytes(BYTE status)
{
    const BYTE kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

bool CarriesKey(BYTE status)
{
    const BYTE kind = status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

}  // namespace

int CMidiTrack::ReadVarLen(unsigned nPos, unsigned* pEnd) const
{
    // Four bytes at most, as in a MIDI file: 28 bits can neither go negative nor wrap a position.
    int value = 0;
    for (int i = 0; i < 4 && nPos < m_nLength; ++i) {
        const BYTE b = m_events[nPos++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
    }
    *pEnd = nPos;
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
    m_nPeekPos = kNoPeek;
}

void CMidiTrack::Advance(int nTicks)
{
    m_nPending += nTicks;
    while (!m_bFinished && m_nPos < m_nLength) {
        // A long wait decodes its delta time once.
        unsigned nAfter;
        if (m_nPeekPos != m_nPos) {
            m_nPeekValue = ReadVarLen(m_nPos, &nAfter);
            m_nPeekPos = m_nPos;
        }
        if (m_nPending < m_nPeekValue) return;
        ReadVarLen(m_nPos, &nAfter);
        m_nPos = nAfter;
        m_nPending -= m_nPeekValue;
        if (m_pPlayer->m_bRangeMode && m_nPos >= m_nRangeEndPos) {
            m_pPlayer->Stop();
            m_pPlayer->RewindToRange();
            m_pPlayer->Start();
            return;
        }
        if (m_nPos < m_nLength) {
            const BYTE first = m_events[m_nPos];
            if (first == kMeta)
                DispatchMeta();
            else if (first == kSysEx)
                DispatchSysEx();
            else
                DispatchChannel();
        }
        if (!m_bFinished && m_nPos >= m_nLength) m_pPlayer->TrackDone();
    }
}

void CMidiTrack::DispatchMeta()
{
    if (m_nPos + 2 > m_nLength) {
        m_nPos = m_nLength;
        return;
    }
    const BYTE type = m_events[m_nPos + 1];
    unsigned nData;
    const unsigned nLen = static_cast<unsigned>(ReadVarLen(m_nPos + 2, &nData));
    const unsigned nEnd = nData + nLen <= m_nLength ? nData + nLen : m_nLength;
    const BYTE* pData = m_events.data() + nData;
    const unsigned nAvail = nEnd - nData;
    m_nPos = nEnd;
    switch (type) {
    case kMetaMarker:
        if (nAvail >= 2) {
            unsigned nIgnored;
            m_pPlayer->Post(WM_PLAY_MEASURE, static_cast<WPARAM>(ReadVarLen(nData + 1, &nIgnored)));
        }
        break;
    case kMetaCue:
        if (nAvail >= 1 && pData[0] == kCueNormalSpeed) m_pPlayer->m_nTickRate = kNormalTickRate;
        if (nAvail >= 1 && pData[0] == kCueHalfSpeed) m_pPlayer->m_nTickRate = kHalfSpeedTickRate;
        break;
    case kMetaEndOfTrack:
        m_bFinished = 1;
        m_pPlayer->TrackDone();
        break;
    case kMetaTempo:
        if (nAvail >= 3) {
            const int usPerQuarter = (pData[0] << 16) | (pData[1] << 8) | pData[2];
            // Faster than one tick a millisecond cannot be played; a zero tempo would never end.
            if (usPerQuarter > 0) m_pPlayer->m_nTempo = std::max(1, 60000000 / usPerQuarter);
        }
        break;
    default:
        break;
    }
}

void CMidiTrack::DispatchSysEx()
{
    unsigned nData;
    const unsigned nLen = static_cast<unsigned>(ReadVarLen(m_nPos + 1, &nData));
    const unsigned nEnd = nData + nLen <= m_nLength ? nData + nLen : m_nLength;
    m_nPos = nEnd;
    if (nEnd > nData && m_events[nData] == kDisplayTag) {
        m_pPlayer->Post(WM_PLAY_FINGERING, reinterpret_cast<WPARAM>(m_events.data() + nData + 1));
        return;
    }
    std::vector<BYTE> message;
    message.reserve(nEnd - nData + 1);
    message.push_back(kSysEx);
    message.insert(message.end(), m_events.begin() + nData, m_events.begin() + nEnd);
    m_pPlayer->m_pDevice->SendLong(message.data(), static_cast<UINT>(message.size()));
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
    const int n = DataBytes(m_bStatus);
    if (m_nPos + n > m_nLength) {
        m_nPos = m_nLength;
        return;
    }
    const BYTE data1 = m_events[m_nPos];
    const BYTE data2 = n == 2 ? m_events[m_nPos + 1] : 0;
    m_nPos += n;
    if (!CarriesKey(m_bStatus)) {
        m_pPlayer->m_pDevice->SendShort(m_bStatus, data1, data2);
        return;
    }
    // The octave shift applies at send time; a key it pushes off the keyboard is not sent.
    const int key = data1 + 12 * g_nOctaveShift;
    if (key >= 0 && key <= 127) m_pPlayer->m_pDevice->SendShort(m_bStatus, static_cast<BYTE>(key), data2);
}

void CMidiTrack::BuildMeasureIndex()
{
    m_measureOffsets.clear();
    unsigned pos = 0;
    BYTE status = 0;
    while (pos < m_nLength) {
        unsigned nEvent;
        ReadVarLen(pos, &nEvent);
        if (nEvent >= m_nLength) break;
        const BYTE first = m_events[nEvent];
        unsigned nData;
        if (first == kMeta && nEvent + 2 <= m_nLength) {
            const unsigned nLen = static_cast<unsigned>(ReadVarLen(nEvent + 2, &nData));
            if (m_events[nEvent + 1] == kMetaMarker && nLen >= 1 && nData < m_nLength && m_events[nData] == kMarkerTag)
                m_measureOffsets.push_back(static_cast<int>(nEvent - 1));
            pos = nData + nLen;
        } else if (first == kSysEx) {
            const unsigned nLen = static_cast<unsigned>(ReadVarLen(nEvent + 1, &nData));
            pos = nData + nLen;
        } else if (first >= 0x80) {
            status = first;
            pos = nEvent + 1 + DataBytes(status);
        } else {
            pos = nEvent + (status ? DataBytes(status) : 1);
        }
    }
    m_nMarkerCount = static_cast<int>(m_measureOffsets.size());
    m_measureOffsets.shrink_to_fit();
    if (m_nMarkerCount == 0) m_measureOffsets.assign(2, 0);
}

int CMidiTrack::SetRangeOffsets()
{
    const int n = static_cast<int>(m_measureOffsets.size());
    const int from = m_pPlayer->m_nRangeStart;
    const int to = m_pPlayer->m_nRangeEnd;
    // Also refuses ranges that start before measure 1 or end before they begin.
    if (from < 1 || to < from || n - 1 < from - 1 || n - 1 < to) return 1;
    m_nRangeStartPos = static_cast<unsigned>(m_measureOffsets[from - 1]);
    m_nRangeEndPos = static_cast<unsigned>(m_measureOffsets[to]);
    return 0;
}
