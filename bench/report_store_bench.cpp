// What the store costs the two threads: the tick's push every 8 ms, and a repaint's copy of the
// reports it draws (1,280 for a wide window at one report per pixel).
#include <benchmark/benchmark.h>

#include <vector>

#include "trace/core/report_store.h"

namespace {

using tarvik::report_log::Report;
using tarvik::trace::ReportStore;

void BM_Push(benchmark::State& state) {
    ReportStore store;
    std::uint16_t v = 0;
    for (auto _ : state) {
        store.Push({v, v, v, 0});
        ++v;
    }
}
BENCHMARK(BM_Push);

void BM_CopyRange(benchmark::State& state) {
    ReportStore store;
    // Pushed past a round, so the copy meets the ring's end.
    for (std::size_t n = 0; n < tarvik::report_log::kReportStoreSize + 600; ++n) {
        store.Push({});
    }
    std::vector<Report> out(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            store.CopyRange(tarvik::report_log::kReportStoreSize - out.size(), out));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CopyRange)->Arg(1280);

}  // namespace

BENCHMARK_MAIN();
