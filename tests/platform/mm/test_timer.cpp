// Periodic timers, real and virtual, and killing a timer from inside its own callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/mm/Clock.h"
#include "platform/mm/MMSystem.h"

namespace {

struct Counter {
    std::atomic<int> nCalls{0};
    int nKillAt = 0;  // kill the timer from inside its callback at this call (0: never)
    std::atomic<MMRESULT> killResult{MMSYSERR_ERROR};
    std::vector<double> times;
};

void CountingCallback(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* c = reinterpret_cast<Counter*>(user);
    c->times.push_back(mm::NowMs());
    if (++c->nCalls == c->nKillAt) c->killResult = timeKillEvent(id);
}

TEST(VirtualClock, TimersFireOnEveryPeriodWithoutSleeping)
{
    mm::UseVirtualClock(true);
    Counter every1, every3, once;
    const UINT a = timeSetEvent(1, 1, CountingCallback, reinterpret_cast<DWORD_PTR>(&every1), TIME_PERIODIC);
    const UINT b = timeSetEvent(3, 1, CountingCallback, reinterpret_cast<DWORD_PTR>(&every3), TIME_PERIODIC);
    timeSetEvent(2, 1, CountingCallback, reinterpret_cast<DWORD_PTR>(&once), TIME_ONESHOT);
    EXPECT_EQ(mm::AdvanceVirtualClock(10), 2);
    EXPECT_EQ(every1.nCalls, 10);
    EXPECT_EQ(every3.times, (std::vector<double>{3, 6, 9}));
    EXPECT_EQ(once.times, (std::vector<double>{2}));
    EXPECT_EQ(timeKillEvent(a), MMSYSERR_NOERROR);
    EXPECT_EQ(timeKillEvent(b), MMSYSERR_NOERROR);
    EXPECT_NE(timeKillEvent(b), MMSYSERR_NOERROR);  // already gone
    EXPECT_EQ(mm::AdvanceVirtualClock(5), 0);
    mm::UseVirtualClock(false);
}

TEST(VirtualClock, KillFromInsideTheCallbackStopsAtOnce)
{
    mm::UseVirtualClock(true);
    Counter c;
    c.nKillAt = 4;
    timeSetEvent(1, 1, CountingCallback, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC);
    mm::AdvanceVirtualClock(10);
    EXPECT_EQ(c.nCalls, 4);
    EXPECT_EQ(c.killResult, MMSYSERR_NOERROR);
    mm::UseVirtualClock(false);
}

TEST(RealTimer, KillFromInsideItsOwnCallbackDoesNotDeadlock)
{
    Counter c;
    c.nKillAt = 5;
    ASSERT_NE(timeSetEvent(1, 1, CountingCallback, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC), 0u);
    for (int i = 0; i < 2000 && c.killResult != MMSYSERR_NOERROR; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(c.killResult, MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(c.nCalls, 5);  // no callback after its own kill
}

TEST(RealTimer, KillFromOutsideWaitsForTheRunningCallback)
{
    Counter c;
    const UINT id = timeSetEvent(1, 1, CountingCallback, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    for (int i = 0; i < 2000 && c.nCalls < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(c.nCalls, 3);
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
    const int nAfterKill = c.nCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(c.nCalls, nAfterKill);
}

// Each callback kills its own timer and starts the next, as a repeating range does on every wrap.
struct Relay {
    std::atomic<int> nLeft{0};
    std::atomic<bool> bDone{false};
};

void RelayCallback(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    auto* r = reinterpret_cast<Relay*>(dwUser);
    timeKillEvent(uTimerID);
    if (--r->nLeft > 0 && timeSetEvent(1, 1, RelayCallback, dwUser, TIME_PERIODIC) != 0) return;
    r->bDone = true;
}

// An exited thread that nobody joins keeps its stack mapped: count the process's mappings.
int MappingCount()
{
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) ++n;
    return n;
}

TEST(RealTimer, TimersThatReplaceThemselvesDoNotPileUpThreads)
{
    const int nBefore = MappingCount();
    Relay r;
    r.nLeft = 300;
    ASSERT_NE(timeSetEvent(1, 1, RelayCallback, reinterpret_cast<DWORD_PTR>(&r), TIME_PERIODIC), 0u);
    for (int i = 0; i < 5000 && !r.bDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(r.bDone);
    // Unjoined, the 300 threads would leave about 600 mappings (stack and guard page each); the
    // margin allows for sanitizers, which map memory of their own per thread.
    EXPECT_LE(MappingCount(), nBefore + 150);
}

TEST(RealTimer, RefusesWhatCannotBeATimer)
{
    EXPECT_EQ(timeSetEvent(0, 1, CountingCallback, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(1, 1, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}

}  // namespace
