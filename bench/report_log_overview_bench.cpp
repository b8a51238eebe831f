// The overview of a day-long report log: 10.8 million reports (24 hours at 125 a second) in
// twelve blocks, with one full-scale spike, generated into the temporary folder at the start
// (about 0.7 GB) and removed at the end. Measures the first index (nothing cached), the index
// from a valid cache, the envelope one repaint draws (1,280 columns) at several zooms, and
// loading a span of 100,000 reports from the middle into a store, and Open's reader alone over
// the same file for comparison; and the Overview window's picture at several zooms. Peak memory is
// the process's largest resident size (`peak_rss_mb`), which the first index sets.
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "report_log/report_log_data_lines.h"
#include "report_log/report_log_index_cache.h"
#include "report_log/report_log_span.h"
#include "tests/support/generated_report_log.h"
#include "trace/display/overview_drawing.h"
#include "trace/display/overview_envelope.h"

namespace {

using tarvik::report_log::IndexedLog;
using tarvik::report_log::Report;

constexpr std::uint64_t kReports = 24ull * 3600 * 125;
constexpr std::uint64_t kBlocks = 12;

double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class DayLog {
  public:
    DayLog()
        : folder_(std::filesystem::temp_directory_path() /
                  ("tarvik-overview-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        path_ = folder_ / "day.csv";
        tarvik::testing::GeneratedReportLog log(path_);
        for (std::uint64_t i = 0; i < kReports; ++i) {
            if (i % (kReports / kBlocks) == 0) {
                if (i > 0) {
                    log.End();
                }
                log.Begin();
            }
            const double t = static_cast<double>(i) / 125.0;
            const auto tone = static_cast<std::uint16_t>(
                8192 + std::lround(300 * std::sin(2 * std::numbers::pi * 10 * t)));
            const std::uint16_t second = i % 125 == 0 ? static_cast<std::uint16_t>(i / 125) : 0;
            const bool spike = i == kReports / 3 + 17;
            log.Add({tone, static_cast<std::uint16_t>(spike ? 16383 : 8192), 8192, second});
        }
        log.End();
    }
    ~DayLog() { std::filesystem::remove_all(folder_); }

    const std::filesystem::path& Path() const { return path_; }
    tarvik::report_log::IndexCachePlaces Places() const {
        return tarvik::report_log::IndexCachePlacesOf(path_, folder_ / "cache");
    }

  private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

const DayLog& Day() {
    static const DayLog day;
    return day;
}

void BM_FirstOverview(benchmark::State& state) {
    const DayLog& day = Day();
    for (auto _ : state) {
        std::filesystem::remove(day.Places().beside);
        IndexedLog indexed;
        if (tarvik::report_log::LoadOrIndexReportLog(day.Path(), day.Places(), indexed)) {
            state.SkipWithError("cannot index");
        }
        benchmark::DoNotOptimize(indexed.index.Reports());
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(day.Path()));
    state.counters["GB_per_s"] = benchmark::Counter(bytes / 1e9, benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = PeakResidentMb();
}
BENCHMARK(BM_FirstOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Open's reader walking the same file, for comparison: the pass the index adds to.
void BM_ReaderPassAlone(benchmark::State& state) {
    const DayLog& day = Day();
    for (auto _ : state) {
        std::uint64_t lines = 0;
        tarvik::report_log::ForEachDataLine(day.Path(), [&](const Report&, bool) { ++lines; });
        benchmark::DoNotOptimize(lines);
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(day.Path()));
    state.counters["GB_per_s"] = benchmark::Counter(bytes / 1e9, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReaderPassAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_CachedOverview(benchmark::State& state) {
    const DayLog& day = Day();
    IndexedLog first;
    tarvik::report_log::LoadOrIndexReportLog(day.Path(), day.Places(), first);
    for (auto _ : state) {
        IndexedLog indexed;
        tarvik::report_log::LoadOrIndexReportLog(day.Path(), day.Places(), indexed);
        benchmark::DoNotOptimize(indexed.index.Reports());
    }
}
BENCHMARK(BM_CachedOverview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The envelope of 1,280 columns over a 2^k-th of the log, from its middle.
void BM_OverviewEnvelope(benchmark::State& state) {
    const DayLog& day = Day();
    IndexedLog indexed;
    tarvik::report_log::LoadOrIndexReportLog(day.Path(), day.Places(), indexed);
    const auto& index = indexed.index;
    const std::size_t groups = index.Groups() >> state.range(0);
    const std::size_t first = (index.Groups() - groups) / 2;
    constexpr std::size_t kColumns = 1280;
    for (auto _ : state) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            const std::size_t from = first + groups * column / kColumns;
            const std::size_t to = first + groups * (column + 1) / kColumns;
            benchmark::DoNotOptimize(index.GroupRange(from, std::max<std::size_t>(to - from, 1)));
        }
    }
}
BENCHMARK(BM_OverviewEnvelope)->DenseRange(0, 12, 4)->Unit(benchmark::kMicrosecond);

void BM_LoadSpanFromTheMiddle(benchmark::State& state) {
    const DayLog& day = Day();
    IndexedLog indexed;
    tarvik::report_log::LoadOrIndexReportLog(day.Path(), day.Places(), indexed);
    for (auto _ : state) {
        const auto reading = tarvik::report_log::ReadReportLogSpan(
            day.Path(), indexed, kReports / 2 - 50'000, tarvik::report_log::kReportStoreSize);
        benchmark::DoNotOptimize(reading.reports.get());
    }
}
BENCHMARK(BM_LoadSpanFromTheMiddle)->Unit(benchmark::kMillisecond)->UseRealTime();

// One repaint of the Overview window at its widest (1,280 x 300): the picture of a 2^k-th of the
// log, which a zoom or pan computes once (`zoom`), then only drawn (`repaint`). At the finest
// zooms the envelope comes from the reports read from the file.
void BM_OverviewZoomAndRepaint(benchmark::State& state) {
    const DayLog& day = Day();
    IndexedLog indexed;
    tarvik::report_log::LoadOrIndexReportLog(day.Path(), day.Places(), indexed);
    const QSize size(1280, 300);
    const int columns = tarvik::trace::OverviewPlotWidth(size.width());
    const std::uint64_t count = std::max<std::uint64_t>(kReports >> state.range(0), columns);
    const std::uint64_t first = (kReports - count) / 2;
    QImage image(size, QImage::Format_RGB32);
    tarvik::trace::OverviewPicture picture;
    picture.first = first;
    picture.count = count;
    picture.total = kReports;
    picture.whole = tarvik::trace::EnvelopeOfLog(day.Path(), indexed, 0, kReports, 1).front();
    const bool zoom = state.range(1) != 0;
    picture.columns = tarvik::trace::EnvelopeOfLog(day.Path(), indexed, first, count, columns);
    for (auto _ : state) {
        if (zoom) {
            picture.columns =
                tarvik::trace::EnvelopeOfLog(day.Path(), indexed, first, count, columns);
        }
        QPainter painter(&image);
        tarvik::trace::DrawOverview(painter, size, picture);
    }
}
BENCHMARK(BM_OverviewZoomAndRepaint)
    ->ArgNames({"zoom_2^", "zoom"})
    ->ArgsProduct({{0, 6, 12, 16}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
