#pragma once
// MIDI's numbers in one place: status bytes, meta and system-exclusive kinds, how many data bytes
// a channel message carries, and variable-length quantities as Standard MIDI Files write them.
#include <cstddef>
#include <cstdint>

namespace midi {

// Channel messages (high nibble; the low nibble is the channel).
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kKeyPressure = 0xA0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr std::uint8_t kAllNotesOff = 123;  // a control number

// System messages and track events.
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;
constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kMetaMarker = 0x06;
constexpr std::uint8_t kMetaCue = 0x07;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;

constexpr int kMaxDataByte = 0x7F;

constexpr std::uint8_t Kind(std::uint8_t status) { return status & 0xF0; }
// Program change and channel pressure carry one data byte, the other channel messages two.
constexpr int DataBytes(std::uint8_t status)
{
    return Kind(status) == kProgramChange || Kind(status) == kChannelPressure ? 1 : 2;
}
// Messages whose first data byte is a key number.
constexpr bool CarriesKey(std::uint8_t status)
{
    return Kind(status) == kNoteOff || Kind(status) == kNoteOn || Kind(status) == kKeyPressure;
}

// Four bytes at most, as in a MIDI file: 28 bits, which neither go negative nor wrap a position.
constexpr int kMaxVarLenBytes = 4;
constexpr std::uint32_t kMaxVarLen = 0x0FFFFFFF;

// Writes the value (clamped to kMaxVarLen) 7 bits a byte, most significant first; returns the
// number of bytes written to pOut (1..4).
int WriteVarLen(std::uint32_t nValue, std::uint8_t* pOut);
// Reads a quantity of at most four bytes from the nSize bytes at pBytes; *pUsed receives how many
// bytes it took (fewer when the bytes end first).
std::uint32_t ReadVarLen(const std::uint8_t* pBytes, std::size_t nSize, std::size_t* pUsed);

}  // namespace midi
