#include <windows.h>

#include <algorithm>

#include "system/tick_timer.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tarvik::system {

namespace {

// A waitable timer's absolute due time counts 100 ns units of the system clock since 1601.
using FileTimeUnits = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;

long long SystemTimeNow() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return static_cast<long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

}  // namespace

// A high-resolution waitable timer, where the system has one, wakes within a fraction of a
// millisecond instead of the scheduler's 15.6 ms or 1 ms quantum. It resets itself when the
// waiting thread wakes.
struct TickTimer::System {
    System() {
        timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                         TIMER_ALL_ACCESS);
        if (timer == nullptr) {
            timer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }
    ~System() {
        if (timer != nullptr) {
            ::CloseHandle(timer);
        }
    }

    HANDLE timer = nullptr;
};

TickTimer::TickTimer() : system_(std::make_unique<System>()) {}

TickTimer::~TickTimer() = default;

bool TickTimer::IsOpen() const {
    return system_->timer != nullptr;
}

// The due time of steady_clock becomes one of the system clock as the two stand now.
void TickTimer::ArmAt(std::chrono::steady_clock::time_point due) {
    const auto fromNow =
        std::chrono::duration_cast<FileTimeUnits>(due - std::chrono::steady_clock::now());
    LARGE_INTEGER at{};
    at.QuadPart = std::max(SystemTimeNow() + fromNow.count(), 1LL);
    ::SetWaitableTimer(system_->timer, &at, 0, nullptr, nullptr, FALSE);
}

bool TickTimer::Wait() {
    return ::WaitForSingleObject(system_->timer, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace tarvik::system
