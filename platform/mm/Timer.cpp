// Periodic timers on their own threads, scheduled by absolute deadlines so that a late callback
// is followed by a catch-up burst instead of drift; and the virtual clock that replaces them.
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mm/Clock.h"
#include "platform/mm/MMSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_epoch = Clock::now();

struct Timer {
    UINT nId = 0;
    UINT nPeriodMs = 1;
    bool bPeriodic = true;
    LPTIMECALLBACK pfn = nullptr;
    DWORD_PTR dwUser = 0;
    std::atomic<bool> bKilled{false};
    std::atomic<bool> bExited{false};  // its thread has left the loop and can be joined at once
    bool bVirtual = false;
    std::uint64_t nDueMs = 0;  // virtual timers
    std::thread thread;
};

std::mutex g_mutex;
std::map<UINT, std::shared_ptr<Timer>> g_timers;
// Threads of timers killed from inside their own callback: joined by the next kill (a kill from
// a timer's own callback joins only those that have already finished).
std::vector<std::shared_ptr<Timer>> g_detached;
UINT g_nNextId = 1;
// Atomic so that time stamps on the timer thread never wait for the registry's lock.
std::atomic<bool> g_bVirtual{false};
std::atomic<std::uint64_t> g_nVirtualMs{0};

std::mutex g_sampleMutex;
std::vector<mm::TimerSample> g_samples;
std::atomic<std::size_t> g_nMaxSamples{0};

double ToMs(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - g_epoch).count();
}

double ToMs(const timespec& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void RecordSample(double deadlineMs, double startMs)
{
    std::lock_guard lock(g_sampleMutex);
    if (g_samples.size() < g_nMaxSamples) g_samples.push_back({deadlineMs, startMs});
}

void RunTimerThread(Timer* t)
{
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    timespec next{};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    const long periodNs = static_cast<long>(t->nPeriodMs) * 1000000L;
    // steady_clock is CLOCK_MONOTONIC here; the offset maps deadlines onto NowMs.
    const double offsetMs = ToMs(Clock::now()) - ToMs(next);
    while (!t->bKilled.load(std::memory_order_acquire)) {
        next.tv_nsec += periodNs;
        while (next.tv_nsec >= 1000000000L) { next.tv_nsec -= 1000000000L; ++next.tv_sec; }
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {}
        if (t->bKilled.load(std::memory_order_acquire)) break;
        if (g_nMaxSamples) RecordSample(ToMs(next) + offsetMs, mm::NowMs());
        t->pfn(t->nId, 0, t->dwUser, 0, 0);
        if (!t->bPeriodic) break;
    }
    t->bExited.store(true, std::memory_order_release);
}

void JoinDetached(std::vector<std::shared_ptr<Timer>>& list)
{
    for (auto& t : list)
        if (t->thread.joinable()) t->thread.join();
    list.clear();
}

// A joinable thread left at exit would abort the program: stop and join them all first.
struct ExitReaper {
    ~ExitReaper()
    {
        std::vector<std::shared_ptr<Timer>> all;
        {
            std::lock_guard lock(g_mutex);
            for (auto& [id, t] : g_timers) {
                t->bKilled.store(true);
                all.push_back(t);
            }
            g_timers.clear();
            all.insert(all.end(), g_detached.begin(), g_detached.end());
            g_detached.clear();
        }
        JoinDetached(all);
    }
} g_reaper;

}  // namespace

namespace mm {

double NowMs()
{
    if (g_bVirtual.load()) return static_cast<double>(g_nVirtualMs.load());
    return ToMs(Clock::now());
}

void UseVirtualClock(bool bVirtual)
{
    std::lock_guard lock(g_mutex);
    g_bVirtual = bVirtual;
    g_nVirtualMs = 0;
}

bool IsVirtualClock() { return g_bVirtual.load(); }

int AdvanceVirtualClock(unsigned nMs)
{
    for (unsigned i = 0; i < nMs; ++i) {
        std::vector<std::shared_ptr<Timer>> due;
        {
            std::lock_guard lock(g_mutex);
            const std::uint64_t now = ++g_nVirtualMs;
            for (auto& [id, t] : g_timers)
                if (t->bVirtual && t->nDueMs <= now) due.push_back(t);
        }
        for (auto& t : due) {
            // An earlier callback of this step may have killed it.
            if (t->bKilled.load()) continue;
            t->nDueMs += t->nPeriodMs;
            t->pfn(t->nId, 0, t->dwUser, 0, 0);
            if (!t->bPeriodic) timeKillEvent(t->nId);
        }
    }
    std::lock_guard lock(g_mutex);
    return static_cast<int>(std::count_if(g_timers.begin(), g_timers.end(),
                                          [](const auto& e) { return e.second->bVirtual; }));
}

void KeepTimerSamples(std::size_t nMax)
{
    std::lock_guard lock(g_sampleMutex);
    g_samples.clear();
    g_samples.reserve(nMax);
    g_nMaxSamples = nMax;
}

std::vector<TimerSample> TimerSamples()
{
    std::lock_guard lock(g_sampleMutex);
    return g_samples;
}

}  // namespace mm

// Linux gives 1 ms resolution without asking; the calls only check their argument.
MMRESULT timeBeginPeriod(UINT uPeriod) { return uPeriod ? TIMERR_NOERROR : TIMERR_NOCANDO; }
MMRESULT timeEndPeriod(UINT uPeriod) { return uPeriod ? TIMERR_NOERROR : TIMERR_NOCANDO; }

UINT timeSetEvent(UINT uDelay, UINT /*uResolution*/, LPTIMECALLBACK fptc, DWORD_PTR dwUser, UINT fuEvent)
{
    if (uDelay == 0 || !fptc) return 0;
    auto t = std::make_shared<Timer>();
    t->nPeriodMs = uDelay;
    t->bPeriodic = (fuEvent & TIME_PERIODIC) != 0;
    t->pfn = fptc;
    t->dwUser = dwUser;
    std::lock_guard lock(g_mutex);
    t->nId = g_nNextId++;
    if (g_nNextId == 0) g_nNextId = 1;
    t->bVirtual = g_bVirtual;
    if (t->bVirtual) {
        t->nDueMs = g_nVirtualMs + uDelay;
    } else {
        try {
            t->thread = std::thread(RunTimerThread, t.get());
        } catch (const std::system_error&) {
            return 0;
        }
    }
    g_timers.emplace(t->nId, t);
    return t->nId;
}

MMRESULT timeKillEvent(UINT uTimerID)
{
    std::shared_ptr<Timer> t;
    std::vector<std::shared_ptr<Timer>> toJoin;
    bool bSelf = false;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_timers.find(uTimerID);
        if (it == g_timers.end()) return MMSYSERR_INVALPARAM;
        t = it->second;
        g_timers.erase(it);
        t->bKilled.store(true, std::memory_order_release);
        bSelf = t->thread.joinable() && t->thread.get_id() == std::this_thread::get_id();
        if (bSelf) {
            // Killed from its own callback: the thread ends when the callback returns. A repeating
            // range does this on every wrap, so reap the earlier ones that have already finished.
            auto finished = std::stable_partition(g_detached.begin(), g_detached.end(), [](const auto& d) {
                return !d->bExited.load(std::memory_order_acquire);
            });
            toJoin.assign(finished, g_detached.end());
            g_detached.erase(finished, g_detached.end());
            g_detached.push_back(t);
        } else {
            toJoin.swap(g_detached);
            // A detached thread may be the caller itself (a timer killing a newer one it started).
            auto self = std::find_if(toJoin.begin(), toJoin.end(), [](const auto& d) {
                return d->thread.get_id() == std::this_thread::get_id();
            });
            if (self != toJoin.end()) {
                g_detached.push_back(*self);
                toJoin.erase(self);
            }
        }
    }
    if (!bSelf && t->thread.joinable()) t->thread.join();
    JoinDetached(toJoin);
    return MMSYSERR_NOERROR;
}
