// How punctual the periodic tick is at the trace program's 8 ms period, against the floor the
// system offers: a bare thread sleeping to each due time with an absolute clock_nanosleep, once
// with the default timer slack and once with a slack of 1 ns. Lateness is measured against
// start + k * period. The three run at once for 10 s, a third of a period apart so they never
// wake together; load on a busy machine thus falls on all alike and the ratios tick / floor
// stay meaningful.
#include <benchmark/benchmark.h>

#include <sys/prctl.h>
#include <time.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/tick_lateness.h"

namespace {

using namespace tick_lateness;

// steady_clock is CLOCK_MONOTONIC on Linux, so its time points are the sleep's absolute times.
std::vector<double> RunBareLoop(Clock::time_point start, bool fineSlack) {
    if (fineSlack) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    }
    std::vector<double> latenessUs;
    latenessUs.reserve(kTicks);
    for (int k = 1; k <= kTicks; ++k) {
        const auto due = std::chrono::duration_cast<std::chrono::nanoseconds>(
            (start + kPeriod * k).time_since_epoch());
        const timespec at{static_cast<time_t>(due.count() / 1'000'000'000),
                          static_cast<long>(due.count() % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        latenessUs.push_back(MicrosecondsLate(Clock::now(), start, k));
    }
    return latenessUs;
}

void Report(benchmark::State& state, const std::string& name, const Lateness& lateness) {
    state.counters[name + "_ticks"] = static_cast<double>(lateness.ticks);
    state.counters[name + "_p50_us"] = lateness.p50;
    state.counters[name + "_p99_us"] = lateness.p99;
    state.counters[name + "_max_us"] = lateness.max;
}

void BM_TickLatenessAgainstBareSleep8ms(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> bareUs, bareFineUs;
        const Clock::time_point start = Clock::now();
        const auto third = std::chrono::duration_cast<Clock::duration>(kPeriod) / 3;
        std::thread bareLoop([&] { bareUs = RunBareLoop(start + third, false); });
        std::thread bareFineLoop([&] { bareFineUs = RunBareLoop(start + 2 * third, true); });
        const std::vector<double> tickUs = RunTick(start);
        bareLoop.join();
        bareFineLoop.join();
        const Lateness tick = Summarise(tickUs);
        const Lateness bare = Summarise(bareUs);
        const Lateness bareFine = Summarise(bareFineUs);
        Report(state, "tick", tick);
        Report(state, "bare", bare);
        Report(state, "bare1ns", bareFine);
        state.counters["p50_tick/bare"] = tick.p50 / bare.p50;
        state.counters["p99_tick/bare"] = tick.p99 / bare.p99;
        state.counters["p50_tick/bare1ns"] = tick.p50 / bareFine.p50;
        state.counters["p99_tick/bare1ns"] = tick.p99 / bareFine.p99;
    }
}
BENCHMARK(BM_TickLatenessAgainstBareSleep8ms)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
