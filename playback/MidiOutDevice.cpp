/*
 * Drives one Windows multimedia MIDI output: Open registers DoneCallback, short messages go out
 * directly, and long ones are copied into heap blocks that DoneCallback frees when the output
 * returns them. Close resets first so queued buffers come back before closing.
 */
#include "playback/MidiOutDevice.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxRetries = 50;

// The output hands every long message back once played: its header and buffer are ours to free.
void DoneCallback(HMIDIOUT h, UINT uMsg, DWORD_PTR, DWORD_PTR dwParam1, DWORD_PTR)
{
    // For MOM_DONE dwParam1 is the returned header; it is unprepared before its data and itself
    // are freed.
    if (uMsg != MOM_DONE) return;
    auto* pHeader = reinterpret_cast<MIDIHDR*>(dwParam1);
    midiOutUnprepareHeader(h, pHeader, sizeof(MIDIHDR));
    std::free(pHeader->lpData);
    std::free(pHeader);
}

}  // namespace

int CMidiOutDevice::Open()
{
    if (IsOpen()) Close();
    if (!m_hWndOwner) return 0;
    if (midiOutOpen(&m_hMidiOut, m_uDeviceId, reinterpret_cast<DWORD_PTR>(&DoneCallback), 0, CALLBACK_FUNCTION) !=
        MMSYSERR_NOERROR) {
        m_hMidiOut = nullptr;
        return 1;
    }
    return 0;
}

int CMidiOutDevice::Close()
{
    Reset();
    if (!IsOpen()) return 0;
    const MMRESULT r = midiOutClose(m_hMidiOut);
    m_hMidiOut = nullptr;
    return r == MMSYSERR_NOERROR ? 0 : 1;
}

void CMidiOutDevice::Reset()
{
    if (!IsOpen()) return;
    // Stops at the first success; at most 51 calls.
    for (int i = 0; i <= kMaxRetries && midiOutReset(m_hMidiOut) != MMSYSERR_NOERROR; ++i) {}
}

int CMidiOutDevice::SendShort(BYTE status, BYTE data1, BYTE data2)
{
    if (!IsOpen()) return 0;
    // Status in the low byte, then data1, then data2: 0x90, 60, 100 packs to 0x00643C90.
    const DWORD msg = status + data1 * 256u + data2 * 65536u;
    return midiOutShortMsg(m_hMidiOut, msg) == MMSYSERR_NOERROR ? 0 : 1;
}

int CMidiOutDevice::SendLong(const BYTE* pBytes, UINT nLength)
{
    if (!IsOpen()) return 0;
    auto* pHeader = static_cast<MIDIHDR*>(std::calloc(1, sizeof(MIDIHDR)));
    // At least one byte, so an empty message still gets a block and null means failure.
    char* pData = static_cast<char*>(std::malloc(nLength ? nLength : 1));
    if (!pHeader || !pData) {
        std::free(pHeader);
        std::free(pData);
        return 1;
    }
    std::memcpy(pData, pBytes, nLength);
    pHeader->lpData = pData;
    pHeader->dwBufferLength = nLength;
    if (midiOutPrepareHeader(m_hMidiOut, pHeader, sizeof(MIDIHDR)) == MMSYSERR_NOERROR &&
        midiOutLongMsg(m_hMidiOut, pHeader, sizeof(MIDIHDR)) == MMSYSERR_NOERROR)
        return 0;
    midiOutUnprepareHeader(m_hMidiOut, pHeader, sizeof(MIDIHDR));
    std::free(pData);
    std::free(pHeader);
    return 1;
}
