/*
 * Encodes and decodes the variable-length quantities of MIDI files. The writer splits the value
 * into 7-bit groups, low first, then emits them in reverse with 0x80 set on all but the last.
 */
#include "platform/mm/Midi.h"

#include <algorithm>

namespace midi {

int WriteVarLen(std::uint32_t nValue, std::uint8_t* pOut)
{
    nValue = std::min(nValue, kMaxVarLen);
    std::uint8_t groups[kMaxVarLenBytes];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(nValue & 0x7F);
        nValue >>= 7;
    } while (nValue != 0);
    // For 200 the groups are 0x48 and 0x01, written as 0x81 0x48.
    for (int i = 0; i < n; ++i) pOut[i] = static_cast<std::uint8_t>(groups[n - 1 - i] | (i < n - 1 ? 0x80 : 0));
    return n;
}

std::uint32_t ReadVarLen(const std::uint8_t* pBytes, std::size_t nSize, std::size_t* pUsed)
{
    std::uint32_t value = 0;
    std::size_t i = 0;
    // A fifth continuation byte is never read, so the value stays within 28 bits.
    while (i < nSize && i < static_cast<std::size_t>(kMaxVarLenBytes)) {
        const std::uint8_t b = pBytes[i++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
    }
    *pUsed = i;
    return value;
}

}  // namespace midi
