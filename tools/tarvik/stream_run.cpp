/*
 * Bounds how many reports one tick of a stream run takes, and tells of those that were lost.
 */
#include "tools/tarvik/stream_run.h"

#include <algorithm>

#include "report_log/report_log_format.h"
#include "sensor/stream_drain.h"
#include "trace/core/report_loss_text.h"

namespace tarvik::cli {

std::size_t ReportsStillWanted(std::int64_t count, std::int64_t taken) {
    // With count 10 and taken 7 this gives 3. With taken at or past count it gives 1, so the cast
    // below never sees a negative number.
    const std::int64_t wanted = std::max<std::int64_t>(count - taken, 1);
    return static_cast<std::size_t>(
        std::min<std::int64_t>(wanted, static_cast<std::int64_t>(kMostReportsPerTake)));
}

void TellLoss(const Console& console, std::uint64_t lost) {
    if (lost == 0) {
        return;
    }
    Complain(console,
             trace::ReportLossText(lost, report_log::LocalTimeNow()) +
                 ": the program was held up longer than the sensor's queue lasts",
             0);
}

}  // namespace tarvik::cli
