// Save and Open of a whole store (100,000 reports, about 6 MB on disk), as the user waits for
// them. Save includes bringing the file to the medium.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "report_log/report_log_reader.h"
#include "report_log/report_log_save.h"

namespace {

using namespace tarvik::report_log;

// The fixed seed gives the same reports on every run, so timings compare like with like. Each
// 125th report carries a second mark, i / 125: report 250 gets 2, the ones around it 0. Report 0
// also gets 0, so the first mark is at report 125.
std::unique_ptr<ReportArray> VariedReports() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 16383);
    auto reports = std::make_unique<ReportArray>();
    for (std::size_t i = 0; i < reports->size(); ++i) {
        const auto c = [&] { return static_cast<std::uint16_t>(count(random)); };
        (*reports)[i] = {c(), c(), c(), static_cast<std::uint16_t>(i % 125 == 0 ? i / 125 : 0)};
    }
    return reports;
}

std::filesystem::path BenchPath() {
    return std::filesystem::temp_directory_path() / "tarvik-report-log-bench.csv";
}

void BM_SaveReportLog(benchmark::State& state) {
    const auto reports = VariedReports();
    for (auto _ : state) {
        if (SaveReportLog(BenchPath(), {}, *reports)) {
            state.SkipWithError("the report log could not be saved");
            break;
        }
    }
    std::filesystem::remove(BenchPath());
}
// Real time, since waiting for the medium uses hardly any CPU time.
BENCHMARK(BM_SaveReportLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file is written once, ahead of the loop, so only the reading is timed.
void BM_OpenReportLog(benchmark::State& state) {
    if (SaveReportLog(BenchPath(), {}, *VariedReports())) {
        state.SkipWithError("the report log could not be saved");
        return;
    }
    for (auto _ : state) {
        const ReportLogReading reading = ReadReportLogFile(BenchPath());
        // The line count is checked as well, so that a reading that stopped early fails the
        // benchmark instead of passing for a fast one.
        if (reading.error || reading.dataLines != kReportStoreSize) {
            state.SkipWithError("the report log could not be read");
            break;
        }
    }
    std::filesystem::remove(BenchPath());
}
BENCHMARK(BM_OpenReportLog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
