// Any bytes a user might open as a report log: reading must end, stay within the store's
// bounds and account for every data line it reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "report_log/report_log_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvik::trace;
    const ReportLogReading reading =
        ReadReportLogBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reading.error || !reading.reports) {
        std::abort();
    }
    // Every line takes two bytes at least.
    if (reading.dataLines > size / 2) {
        std::abort();
    }
    // Before the first line read, the store stays neutral.
    if (reading.dataLines < kReportStoreSize &&
        !((*reading.reports)[kReportStoreSize - reading.dataLines - 1] == Report{})) {
        std::abort();
    }
    return 0;
}
