// A recording of 60 s at 8 ms into a record file on a slow medium, whose every sync takes
// 50 ms: the tick should lose no tick and never wait on the medium. Prints the ticks counted
// against the 7,500 expected, what AppendLine cost the tick, and how long a line took to reach
// the medium. Run by hand; it takes a minute.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "recorder/core/record_file.h"
#include "recorder/core/record_line.h"
#include "system/periodic_tick.h"
#include "tests/support/faulty_file_ops.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Notes when each sync started and ended.
class TimedSlowSync : public tarvik::testing::FaultyFileOps {
  public:
    struct Span {
        Clock::time_point start;
        Clock::time_point end;
    };

    std::error_code SyncData(int fd) override {
        const Clock::time_point start = Clock::now();
        const std::error_code error = FaultyFileOps::SyncData(fd);
        std::lock_guard lock(mutex);
        spans.push_back({start, Clock::now()});
        return error;
    }

    std::mutex mutex;
    std::vector<Span> spans;
};

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

int main() {
    constexpr auto kPeriod = 8ms;
    constexpr auto kRun = 60s;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "tarvik-slow-medium-run.csv";

    TimedSlowSync ops;
    ops.syncDelay = 50ms;
    tarvik::recorder::RecordFile file(ops);
    if (tarvik::recorder::RecordFile::Create(path) || file.OpenForAppend(path)) {
        std::fprintf(stderr, "the record file could not be made\n");
        return 1;
    }

    std::vector<Clock::time_point> handedOver;  // the tick's alone until Stop
    handedOver.reserve(8000);
    Clock::duration longestAppend{};
    int appendsOver1ms = 0;
    std::size_t lineBytes = 0;
    int failures = 0;
    tarvik::system::PeriodicTick tick;
    tick.Start(kPeriod, [&] {
        const auto record = tarvik::recorder::MakeSampleRecord(
            tarvik::recorder::LocalClockTime(std::time(nullptr)), {1000, -2000, 7000});
        const std::string line = tarvik::recorder::BuildRecordLine(record);
        const Clock::time_point before = Clock::now();
        failures += file.AppendLine(line) ? 1 : 0;
        const Clock::time_point after = Clock::now();
        longestAppend = std::max(longestAppend, after - before);
        appendsOver1ms += after - before > 1ms ? 1 : 0;
        lineBytes = 2 * line.size();
        handedOver.push_back(after);
    });
    std::this_thread::sleep_for(kRun);
    tick.Stop();
    const bool closedWell = !file.Close();

    // A line is on the medium when the first sync that started after its write has ended.
    std::vector<double> toMediumMs;
    {
        std::lock_guard lock(ops.mutex);
        auto sync = ops.spans.begin();
        for (const Clock::time_point written : handedOver) {
            sync = std::find_if(sync, ops.spans.end(),
                                [&](const TimedSlowSync::Span& s) { return s.start >= written; });
            if (sync == ops.spans.end()) {
                break;
            }
            toMediumMs.push_back(Ms(sync->end - written));
        }
    }
    std::sort(toMediumMs.begin(), toMediumMs.end());
    const auto percentile = [&](double p) {
        return toMediumMs.empty()
                   ? 0.0
                   : toMediumMs[static_cast<std::size_t>(p * (toMediumMs.size() - 1))];
    };

    std::printf("ticks counted:           %zu (expected %lld)\n", handedOver.size(),
                static_cast<long long>(kRun / kPeriod));
    std::printf("longest AppendLine:      %.3f ms (%d over 1 ms)\n", Ms(longestAppend),
                appendsOver1ms);
    std::printf("syncs (50 ms each):      %zu\n", ops.spans.size());
    std::printf("line to medium, median:  %.1f ms, 99th: %.1f ms, max: %.1f ms\n", percentile(0.5),
                percentile(0.99), percentile(1.0));
    std::printf("append failures: %d, close %s, file bytes %ju (header 60 + %zu x %zu = %zu)\n",
                failures, closedWell ? "ok" : "failed",
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)), handedOver.size(),
                lineBytes, 60 + lineBytes * handedOver.size());
    std::filesystem::remove(path);
    return 0;
}
