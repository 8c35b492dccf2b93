#pragma once
// The clock of the multimedia layer: real time, or a virtual clock that advances only when told,
// so the same player code runs in tests and offline rendering without sleeping.
#include <cstdint>
#include <vector>

namespace mm {

// Milliseconds since the layer's clock began (virtual: since UseVirtualClock(true)).
double NowMs();

// Switches timers created from now on, and message time stamps, to the virtual clock (or back).
void UseVirtualClock(bool bVirtual);
bool IsVirtualClock();

// Moves the virtual clock forward one millisecond at a time, running the timers that fall due on
// the calling thread. Returns how many timers remain.
int AdvanceVirtualClock(unsigned nMs);

// Lateness of real-time timer callbacks against their deadlines, for measurement.
struct TimerSample {
    double dDeadlineMs;  // on the NowMs clock
    double dStartMs;     // when the callback began
};
// Starts keeping up to nMax samples of every real-time timer (0 stops and clears).
void KeepTimerSamples(std::size_t nMax);
std::vector<TimerSample> TimerSamples();

}  // namespace mm
