// MIDI's variable-length quantities: what the compiler writes, the player and the export read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/mm/Midi.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Example 480 = 3·128 + 96: the high group 3 gets the continuation bit, giving 0x83, then 96 =
// 0x60 ends the quantity.
TEST(MidiVarLen, SevenBitGroupsMostSignificantFirstAndNeverMoreThanFourBytes)
{
    const struct {
        std::uint32_t value;
        Bytes bytes;
        const char* why;
    } cases[] = {
        {0, {0x00}, "a zero wait is one byte"},
        {127, {0x7F}, "the largest one-byte value"},
        {128, {0x81, 0x00}, "the first two-byte value"},
        {480, {0x83, 0x60}, "a quarter note in MIDI ticks"},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}, "the largest value four bytes hold"},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}, "a larger value is cut to the largest, never written in five bytes"},
    };
    for (const auto& c : cases) {
        // kMaxVarLenBytes bytes hold any write, since a write never exceeds four bytes.
        std::uint8_t out[midi::kMaxVarLenBytes];
        const int n = midi::WriteVarLen(c.value, out);
        EXPECT_EQ(Bytes(out, out + n), c.bytes) << c.why;
        std::size_t nUsed = 0;
        // Reading back gives the value capped at kMaxVarLen, so 0xFFFFFFFF reads as 0x0FFFFFFF.
        EXPECT_EQ(midi::ReadVarLen(out, static_cast<std::size_t>(n), &nUsed), std::min(c.value, midi::kMaxVarLen))
            << c.why;
        EXPECT_EQ(nUsed, static_cast<std::size_t>(n)) << c.why;
    }
}

TEST(MidiVarLen, ReadingStopsAfterFourBytesOrAtTheEnd)
{
    const Bytes endless = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F};  // a five-byte quantity from a damaged track
    std::size_t nUsed = 0;
    // Groups 0x0F, 0x7F, 0x7F, 0x7F give (0x0F<<21) | 0x1FFFFF = 0x01FFFFFF. The fourth byte still
    // has its continuation bit set.
    EXPECT_EQ(midi::ReadVarLen(endless.data(), endless.size(), &nUsed), 0x01FFFFFFu);  // the first four only
    EXPECT_EQ(nUsed, 4u);
    // With only two bytes available, reading stops at the end of the buffer despite the
    // continuation bit: (0x0F<<7) | 0x7F.
    EXPECT_EQ(midi::ReadVarLen(endless.data(), 2, &nUsed), (0x0Fu << 7) | 0x7F);
    EXPECT_EQ(nUsed, 2u);
    // Empty input reads as 0 with nothing used.
    EXPECT_EQ(midi::ReadVarLen(endless.data(), 0, &nUsed), 0u);
    EXPECT_EQ(nUsed, 0u);
}

}  // namespace
