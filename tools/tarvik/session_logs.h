#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "mqtt/report_batch.h"
#include "trace/core/live_record_file.h"

namespace tarvik::cli {

// The report logs subscribe writes: one per sensor and publishing run, in one folder, named
// SERIAL_YYYYMMDDTHHMMSS.mmmZ.csv by the run's start (UTC). Each log is a live record file: a
// block of lines in Counter order, a new block where Counters are missing, and the END marker
// when the logs are closed. A log already there (the subscriber ran before) is taken up where it
// ends, so a batch it holds is not written again.
class SessionLogs {
  public:
    explicit SessionLogs(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~SessionLogs() { CloseAll(); }
    SessionLogs(const SessionLogs&) = delete;
    SessionLogs& operator=(const SessionLogs&) = delete;

    // Writes the batch's reports that its log does not hold yet (none for a batch delivered
    // again); how many, or a failure with the log's path in `path`.
    std::size_t Write(const mqtt::ReportBatch& batch, std::error_code& error,
                      std::filesystem::path& path);

    std::size_t LogCount() const { return logs_.size(); }

    // Ends every log's block and closes it; the first failure.
    std::error_code CloseAll();

    // The log's name for a batch of this serial and run.
    static std::string LogName(const std::string& serial, mqtt::WallClock::time_point session);

  private:
    struct Log {
        trace::LiveRecordFile file;
        std::int64_t next = -1;  // the Counter the log waits for; -1: any
    };

    Log* LogOf(const mqtt::ReportBatch& batch, std::error_code& error, std::filesystem::path& path);

    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<Log>> logs_;  // by name
    std::string lines_;                                 // kept to spare an allocation per batch
};

}  // namespace tarvik::cli
