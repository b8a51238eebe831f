// What one record line costs the sampling tick: the line built from a sample and appended to
// the record file, synchronised to the medium. At the shortest interval a tick has 8 ms.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

#include "recorder/record_file.h"
#include "recorder/record_line.h"

namespace {

void BM_AppendRecordLine(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "tarvik-record-bench.csv";
    tarvik::recorder::RecordFile file;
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
    std::filesystem::remove(path);
}
BENCHMARK(BM_AppendRecordLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
