// tick_bench's twin for Windows, where Google Benchmark is not built: how punctual the periodic
// tick is at the trace program's 8 ms period, against a bare thread that waits on its own
// high-resolution waitable timer for each absolute due time. Lateness is measured against
// start + k * period. Both run at once for 10 s, half a period apart so they never wake
// together; load falls on both alike and the ratio tick / bare stays meaningful.
#include <windows.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "bench/tick_lateness.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

using namespace tick_lateness;

// The system time of a steady_clock time point, in the 100 ns units of a timer's due time.
LONGLONG DueTimeOf(Clock::time_point due) {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const auto fromNow =
        std::chrono::duration_cast<std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>>(
            due - Clock::now());
    return (static_cast<LONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime) + fromNow.count();
}

std::vector<double> RunBareTimer(Clock::time_point start) {
    HANDLE timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                            TIMER_ALL_ACCESS);
    if (timer == nullptr) {
        std::puts("no high-resolution timer; the bare loop uses a plain one");
        timer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    std::vector<double> latenessUs;
    latenessUs.reserve(kTicks);
    for (int k = 1; k <= kTicks; ++k) {
        LARGE_INTEGER at{};
        at.QuadPart = DueTimeOf(start + kPeriod * k);
        ::SetWaitableTimer(timer, &at, 0, nullptr, nullptr, FALSE);
        ::WaitForSingleObject(timer, INFINITE);
        latenessUs.push_back(MicrosecondsLate(Clock::now(), start, k));
    }
    ::CloseHandle(timer);
    return latenessUs;
}

void Print(const char* name, const Lateness& lateness) {
    std::printf("%-6s ticks %5zu  late p50 %8.1f us  p99 %8.1f us  max %8.1f us\n", name,
                lateness.ticks, lateness.p50, lateness.p99, lateness.max);
}

}  // namespace

int main() {
    const Clock::time_point start = Clock::now() + 50ms;
    std::vector<double> bareUs;
    std::thread bareLoop([&] { bareUs = RunBareTimer(start + kPeriod / 2); });
    const std::vector<double> tickUs = RunTick(start);
    bareLoop.join();
    if (tickUs.empty() || bareUs.empty()) {
        std::puts("a loop gave no ticks");
        return 1;
    }
    const Lateness tick = Summarise(tickUs);
    const Lateness bare = Summarise(bareUs);
    Print("tick", tick);
    Print("bare", bare);
    std::printf("p50 tick/bare %.2f  p99 tick/bare %.2f\n", tick.p50 / bare.p50,
                tick.p99 / bare.p99);
    return 0;
}
