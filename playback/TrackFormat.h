#pragma once
// The program's own events inside its MIDI track, written by the compiler and read by the player
// and the view.
#include <cstdint>

namespace track {

// A measure marker is a marker meta event whose text is this tag and the measure number as a
// variable-length quantity.
constexpr std::uint8_t kMarkerTag = 0xDE;
// A hand picture is a system-exclusive event whose data is this tag and the picture's bytes.
constexpr std::uint8_t kDisplayTag = 0xFE;
// A half-speed passage starts and ends with a cue meta event holding one of these.
constexpr std::uint8_t kCueHalfSpeed = 0xA1;
constexpr std::uint8_t kCueNormalSpeed = 0xA0;

}  // namespace track

// The 63-byte picture of the left hand. For fingers 1..4 in turn: the fret, the slot among the
// fingers at that fret, six string entries and six state entries; then the mask of sounding
// strings and the fret of each of the six strings. One byte each, read back as signed.
namespace handblock {

constexpr int kBytes = 63;
constexpr int kFingerStride = 14;
// Within one finger's record.
constexpr int kFret = 0;
constexpr int kSlot = 1;
constexpr int kStringEntries = 2;
constexpr int kStateEntries = 8;
// After the four records.
constexpr int kSoundMask = 4 * kFingerStride;  // 56
constexpr int kStringFrets = kSoundMask + 1;   // 57..62

// Where finger k (0..3) starts.
constexpr int Finger(int k) { return k * kFingerStride; }
constexpr int kFirstFingerFret = Finger(0) + kFret;
constexpr int kLastFingerFret = Finger(3) + kFret;

static_assert(kStringFrets + 6 == kBytes);

}  // namespace handblock
