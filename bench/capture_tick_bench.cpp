// The trace program's tick as `tarvik capture` runs it, for 60 s: a counted tick at 8 ms, each
// call one MeasurementSession::Tick reading a simulated sensor's stream and writing its line to a
// live record file (argument 1) or only reading it (argument 0), which tells a stall on the disk
// from one of the tick. Counts the ticks against the 7,500 that 60 s hold,
// measures each call's lateness against start + k * period and the longest gap between calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "sensor/discovery.h"
#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tools/tarvik/counted_ticks.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPeriod = std::chrono::milliseconds(tarvik::trace::kTickPeriodMs);
constexpr auto kRun = 60s;
constexpr std::int64_t kExpectedTicks = kRun / kPeriod;

tarvik::sim::SimulationScenario OneStreamingSensor() {
    tarvik::sim::SimulatedSensorSetup sensor;
    sensor.serial = u"B1";
    sensor.productId = tarvik::PRODUCT_ID_TRKBAS;
    sensor.stream = {{512, 520, 700}, {515, 518, 702}};
    return {{sensor}};
}

// Takes the element at the truncated rank, without interpolating: for 7,500 values, q = 0.99 gives
// 0.99 * 7,499 = 7,424.01, so index 7,424. `sorted` must be ascending and not empty, as size() - 1
// would wrap around at zero.
double Quantile(const std::vector<double>& sorted, double q) {
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
}

void BM_CaptureTickOverSixtySeconds(benchmark::State& state) {
    for (auto _ : state) {
        tarvik::sim::SimulatedBus bus(OneStreamingSensor());
        tarvik::DeviceConnection connection;
        tarvik::OpenSensor(bus, connection, u"B1", tarvik::PRODUCT_ID_TRKBAS,
                           tarvik::Placement::EnumerationOrder);
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / "capture_tick_bench.csv";
        tarvik::trace::LiveRecordFile liveFile;
        // Both calls give a result that tests true on failure, so the block is begun only once the
        // file has been created.
        if (liveFile.Create(path, tarvik::report_log::ReportLogHeader{}) || liveFile.BeginBlock()) {
            state.SkipWithError("cannot create the live record file");
            return;
        }
        tarvik::trace::MeasurementSession session(nullptr, liveFile);  // as capture, no store
        session.SetStream(connection.Stream(), connection.caps.inputReportByteLength);
        session.SetRecording(state.range(0) != 0);

        std::vector<double> latenessUs;
        // Room beyond the expected count keeps push_back from reallocating in the middle of a
        // measured tick.
        latenessUs.reserve(kExpectedTicks + 16);
        std::int64_t lastCounter = 0;
        std::int64_t counterGaps = 0;
        double longestGapUs = 0;
        Clock::time_point previous{};
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + kRun;
        const auto step = [&] {
            const Clock::time_point now = Clock::now();
            // The last expected tick is due exactly at `end`. Half a period of grace (4 ms) still
            // counts it when it comes late, while the one after it, due at 60.008 s, ends the run.
            if (now >= end + kPeriod / 2) {
                return false;
            }
            // Read before the push, the size numbers the calls from 1, so the first is due 8 ms
            // after `start`. It counts calls made, not time passed: a tick dropped for good makes
            // each later call look 8 ms later.
            const auto due = start + kPeriod * static_cast<int>(latenessUs.size() + 1);
            latenessUs.push_back(std::chrono::duration<double, std::micro>(now - due).count());
            if (previous != Clock::time_point{}) {
                longestGapUs =
                    std::max(longestGapUs,
                             std::chrono::duration<double, std::micro>(now - previous).count());
            }
            previous = now;
            const tarvik::trace::MeasurementTick tick = session.Tick();
            for (const tarvik::trace::MeasuredReport& report : tick.reports) {
                // Adds one for each break in the sequence, whatever its width: 5 followed by 9
                // counts once. As `lastCounter` starts at 0, the first report adds nothing only if
                // its counter is 1.
                counterGaps += report.counter != lastCounter + 1;
                lastCounter = report.counter;
            }
            return !tick.recordFailure;
        };
        tarvik::cli::RunCountedTicks(kPeriod, kExpectedTicks + 1000, step, [] { return false; });
        liveFile.EndBlock();
        liveFile.Close();
        std::filesystem::remove(path);

        std::vector<double> sorted = latenessUs;
        std::sort(sorted.begin(), sorted.end());
        state.counters["ticks"] = static_cast<double>(latenessUs.size());
        state.counters["ticks_expected"] = static_cast<double>(kExpectedTicks);
        // Subtracted as signed numbers, so a run with more ticks than expected shows a negative
        // loss instead of wrapping.
        state.counters["ticks_lost"] =
            static_cast<double>(kExpectedTicks - static_cast<std::int64_t>(latenessUs.size()));
        state.counters["counter_gaps"] = static_cast<double>(counterGaps);
        state.counters["late_p50_us"] = Quantile(sorted, 0.50);
        state.counters["late_p99_us"] = Quantile(sorted, 0.99);
        state.counters["late_max_us"] = sorted.back();
        state.counters["longest_gap_us"] = longestGapUs;
    }
}
// One iteration is already a full minute of ticks. Real time is reported because the run mostly
// waits between ticks, which CPU time would not show.
BENCHMARK(BM_CaptureTickOverSixtySeconds)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
