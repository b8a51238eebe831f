#pragma once

// What the tick benchmarks of both systems share: the 8 ms tick run for 10 s, lateness against
// start + k * period, and its summary.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "system/periodic_tick.h"

namespace tick_lateness {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline constexpr auto kPeriod = 8ms;
inline constexpr auto kRun = 10s;
inline constexpr int kTicks = static_cast<int>(kRun / kPeriod);

inline double MicrosecondsLate(Clock::time_point now, Clock::time_point start, int tick) {
    return std::chrono::duration<double, std::micro>(now - (start + kPeriod * tick)).count();
}

// The periodic tick started at `start` (at once when it has passed), each tick's lateness.
inline std::vector<double> RunTick(Clock::time_point start) {
    std::vector<double> latenessUs;
    latenessUs.reserve(kTicks + 8);
    std::this_thread::sleep_until(start);
    const Clock::time_point begun = Clock::now();
    tarvik::system::PeriodicTick tick;
    tick.Start(kPeriod, [&] {
        latenessUs.push_back(
            MicrosecondsLate(Clock::now(), begun, static_cast<int>(latenessUs.size()) + 1));
        if (latenessUs.size() == kTicks) {
            tick.Stop();
        }
    });
    std::this_thread::sleep_for(kRun + 4 * kPeriod);
    tick.Stop();
    return latenessUs;
}

struct Lateness {
    std::size_t ticks;
    double p50, p99, max;
};

inline Lateness Summarise(std::vector<double> latenessUs) {
    std::sort(latenessUs.begin(), latenessUs.end());
    auto at = [&](double q) {
        return latenessUs[static_cast<std::size_t>(q * static_cast<double>(latenessUs.size() - 1))];
    };
    return {latenessUs.size(), at(0.50), at(0.99), latenessUs.back()};
}

}  // namespace tick_lateness
