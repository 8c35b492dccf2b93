#pragma once
// The one MIDI output of the program, on the MIDI mapper.
#include "platform/core/WinTypes.h"
#include "platform/mm/MMSystem.h"

class CWndBase;

class CMidiOutDevice {
public:
    CMidiOutDevice() = default;
    ~CMidiOutDevice() { Close(); }
    CMidiOutDevice(const CMidiOutDevice&) = delete;
    CMidiOutDevice& operator=(const CMidiOutDevice&) = delete;

    bool IsOpen() const { return m_hMidiOut != nullptr; }
    // 0 opened (or no owner yet: nothing to do), 1 failed.
    int Open();
    // 0, or 1 when the output reported an error while closing.
    int Close();
    // All notes off; retried while the output reports an error, at most 50 more times.
    void Reset();
    // 0 sent (or the device is closed), 1 error.
    int SendShort(BYTE status, BYTE data1, BYTE data2);
    // Copies the bytes, so the caller may free its own at once; 0 queued (or closed), 1 error.
    int SendLong(const BYTE* pBytes, UINT nLength);

    HMIDIOUT m_hMidiOut = nullptr;
    CWndBase* m_hWndOwner = nullptr;
    UINT m_uDeviceId = MIDI_MAPPER;
};
