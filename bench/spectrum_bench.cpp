// One update of the Spectrum window: the span copied from the store as the window does, then
// analysed on three axes by the analyser it keeps. The largest settings and the defaults.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "spectrum/welch_spectrum.h"
#include "trace/core/report_store.h"
#include "trace/core/spectrum_span.h"

namespace {

using tarvik::report_log::Report;

void BM_SpectrumUpdate(benchmark::State& state) {
    const auto segment = static_cast<std::size_t>(state.range(0));
    const auto length = static_cast<std::size_t>(state.range(1));
    tarvik::trace::ReportStore store;
    for (std::size_t i = 0; i < tarvik::report_log::kReportStoreSize; ++i) {
        const double t = static_cast<double>(i) / 125.0;
        const auto count = [&](double hz, double amplitude) {
            return static_cast<std::uint16_t>(
                8192 + std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * t)));
        };
        store.Push({count(10, 1000), count(17, 50), count(23, 300), 0});
    }
    std::vector<Report> copied;
    tarvik::spectrum::WelchSpectrum welch(segment);
    for (auto _ : state) {
        const tarvik::trace::ReportSpan span =
            tarvik::trace::SpectrumSpan(tarvik::report_log::kReportStoreSize - 1, length);
        copied.resize(span.count);
        store.CopyRange(span.firstIndex, copied);
        const tarvik::spectrum::Spectrum spectrum = tarvik::spectrum::AnalyseReports(copied, welch);
        benchmark::DoNotOptimize(spectrum.amplitude[0].data());
    }
}
BENCHMARK(BM_SpectrumUpdate)
    ->Args({8192, 100000})
    ->Args({1024, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
