/*
 * Sorts incoming report batches into one CSV log per serial and run, and writes each report once
 * even when batches come again or overlap. Write gets the log from LogOf, which opens or creates
 * it on first use, then compares the batch's Counters with the one the log waits for and skips,
 * breaks the block or appends. That awaited Counter, read back from the end of a log already on
 * disk, is what lets a later process go on where an earlier one stopped.
 */
#include "tools/tarvik/session_logs.h"

#include <cstdio>
#include <ctime>

#include "report_log/report_log_format.h"
#include "report_log/report_log_tail.h"
#include "system/utf8_path.h"
#include "trace/core/tick_counters.h"

namespace tarvik::cli {

std::string SessionLogs::LogName(const std::string& serial, mqtt::WallClock::time_point session) {
    // Rounded down, like the days below, so that times before 1970 work too: 1 ms before it is -1
    // here, whose remainder becomes 999, and the stamp reads 19691231T235959.999Z.
    const auto milliseconds =
        std::chrono::floor<std::chrono::milliseconds>(session.time_since_epoch()).count();
    const auto days = std::chrono::floor<std::chrono::days>(session);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::milliseconds>(session - days)};
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02uT%02d%02d%02d.%03dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()),
                  static_cast<int>(((milliseconds % 1000) + 1000) % 1000));
    return serial + "_" + stamp + ".csv";
}

SessionLogs::Log* SessionLogs::LogOf(const mqtt::ReportBatch& batch, std::error_code& error,
                                     std::filesystem::path& path) {
    const std::string name = LogName(batch.serial, batch.session);
    // Set before anything can fail, so the caller can name the log in its message.
    path = folder_ / system::PathFromUtf8(name);
    if (const auto found = logs_.find(name); found != logs_.end()) {
        return found->second.get();
    }
    auto log = std::make_unique<Log>();
    if (std::filesystem::exists(path, error)) {
        const std::optional<report_log::ReportLogTail> tail =
            report_log::ReadReportLogTail(path, error);
        if (!tail) {
            return nullptr;
        }
        using Ending = trace::LiveRecordFile::Ending;
        // How the file ends decides how it is continued: after its END marker, within a block left
        // open, or after the header.
        const Ending ending = tail->endsInEndMarker ? Ending::AfterEndMarker
                              : tail->insideBlock   ? Ending::InsideBlock
                                                    : Ending::AfterHeader;
        if ((error = log->file.OpenForAppend(path, ending))) {
            return nullptr;
        }
        // A last Counter of 41 makes the log wait for 42; a log without any line keeps -1 and
        // takes whatever comes first.
        if (tail->lastCounter) {
            log->next = static_cast<std::int64_t>(*tail->lastCounter) + 1;
        }
    } else if (error) {
        // exists() also answers false when it fails, so a new log is created only when no error
        // was set.
        return nullptr;
    } else {
        report_log::ReportLogHeader header;
        header.modelId = batch.device;
        header.serial = batch.serial;
        header.writtenAt = report_log::LocalTimeNow();
        header.rangeText = batch.rangeText;
        header.bandwidthText = batch.bandwidthText;
        if ((error = log->file.Create(path, header, system::ExistingFile::Refuse))) {
            return nullptr;
        }
    }
    // The log enters the map only once its block is begun. After a failure it is dropped, and the
    // next batch for it starts over from the file.
    if ((error = log->file.BeginBlock())) {
        return nullptr;
    }
    return logs_.emplace(name, std::move(log)).first->second.get();
}

std::size_t SessionLogs::Write(const mqtt::ReportBatch& batch, std::error_code& error,
                               std::filesystem::path& path) {
    Log* log = LogOf(batch, error, path);
    if (log == nullptr) {
        return 0;
    }
    const std::int64_t first = batch.firstCounter;
    const std::int64_t end = mqtt::NextCounter(batch);
    // The end is the Counter after the batch's last: for a log waiting for 42, a batch of 38 to 41
    // ends at 42 and brings nothing new.
    if (log->next >= 0 && end <= log->next) {
        return 0;  // delivered again
    }
    std::size_t skip = 0;
    if (log->next > first) {
        // A batch from 40 to 44 for a log waiting for 42 skips 2 reports and writes 42, 43 and 44.
        skip = static_cast<std::size_t>(log->next - first);
    } else if (log->next >= 0 && first > log->next) {
        // Reports are missing: the block ends where they would have been.
        if ((error = log->file.EndBlock()) || (error = log->file.BeginBlock())) {
            return 0;
        }
    }
    lines_.clear();
    for (std::size_t i = skip; i < batch.counts.size(); ++i) {
        const auto counter = static_cast<std::int32_t>(first + static_cast<std::int64_t>(i));
        report_log::AppendReportLine(lines_, counter, batch.counts[i],
                                     trace::SecondMarkOf(counter));
    }
    if ((error = log->file.AppendReportLines(lines_))) {
        return 0;
    }
    // Moved only after the lines were appended, so after a failure the log still waits for the
    // same Counter.
    log->next = end;
    return batch.counts.size() - skip;
}

// A failure does not stop the loop: every log is ended and closed, and the first error is kept.
// The map is empty afterwards, so the destructor's call after an explicit one does nothing.
std::error_code SessionLogs::CloseAll() {
    std::error_code first;
    for (auto& [name, log] : logs_) {
        std::error_code error = log->file.EndBlock();
        const std::error_code closed = log->file.Close();
        if (!error) {
            error = closed;
        }
        if (!first) {
            first = error;
        }
    }
    logs_.clear();
    return first;
}

}  // namespace tarvik::cli
