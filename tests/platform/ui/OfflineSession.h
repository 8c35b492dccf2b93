#pragma once
// For tests that run the program's windows: embedded resources, a silent MIDI output, the player
// on the virtual clock, and no scripted answers left over from an earlier test.
#include <gtest/gtest.h>

#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"
#include "res/Resources.h"
#include "tests/support/UiScripts.h"

namespace offline {

inline void Begin()
{
    InstallResources();
    mm::SetOutputSpec("null");
    mm::UseVirtualClock(true);
    uitest::Reset();
}

// Every scripted answer must have been used by the dialogs the test expected.
inline void End()
{
    mm::UseVirtualClock(false);
    EXPECT_EQ(uitest::PendingAnswers(), 0u);
}

}  // namespace offline
