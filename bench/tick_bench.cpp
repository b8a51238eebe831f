// How punctual the periodic tick is at the trace program's 8 ms period: 1250 ticks over 10 s,
// lateness of each against its due time (start + k * period).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "sensor/periodic_tick.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void BM_TickLateness8ms(benchmark::State& state) {
    constexpr auto kPeriod = 8ms;
    constexpr auto kRun = 10s;
    for (auto _ : state) {
        std::vector<double> latenessUs;
        latenessUs.reserve(2000);
        std::mutex mutex;
        tarvik::PeriodicTick tick;
        const Clock::time_point start = Clock::now();
        tick.Start(kPeriod, [&] {
            const auto now = Clock::now();
            std::lock_guard lock(mutex);
            const auto due = start + kPeriod * static_cast<int>(latenessUs.size() + 1);
            latenessUs.push_back(std::chrono::duration<double, std::micro>(now - due).count());
        });
        std::this_thread::sleep_for(kRun);
        tick.Stop();

        std::lock_guard lock(mutex);
        std::vector<double> sorted = latenessUs;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) {
            return sorted[static_cast<std::size_t>(q * (sorted.size() - 1))];
        };
        state.counters["ticks"] = static_cast<double>(sorted.size());
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = sorted.back();
    }
}
BENCHMARK(BM_TickLateness8ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
