// What one record line costs the sampling tick: the line built from a sample and handed to the
// record file, which writes it at once and brings it to the medium beside the tick. At the
// shortest interval a tick has 8 ms. The argument is how long each sync takes (0: the real
// medium's own time; 50: a slow medium), which the tick should not feel.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "recorder/core/record_file.h"
#include "recorder/core/record_line.h"
#include "tests/support/faulty_file_ops.h"

namespace {

void BM_AppendRecordLine(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "tarvik-record-bench.csv";
    tarvik::testing::FaultyFileOps ops;
    ops.syncDelay = std::chrono::milliseconds(state.range(0));
    tarvik::recorder::RecordFile file(ops);
    if (tarvik::recorder::RecordFile::Create(path) || file.OpenForAppend(path)) {
        state.SkipWithError("the record file could not be made");
        return;
    }
    const auto record = tarvik::recorder::MakeSampleRecord(
        tarvik::recorder::LocalClockTime(std::time(nullptr)), {1000, -2000, 7000});
    for (auto _ : state) {
        if (file.AppendLine(tarvik::recorder::BuildRecordLine(record))) {
            state.SkipWithError("a line could not be written");
            break;
        }
    }
    file.Close();
    state.counters["syncs"] = ops.syncsFinished.load();
    std::filesystem::remove(path);
}
BENCHMARK(BM_AppendRecordLine)
    ->ArgName("sync_delay_ms")
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
