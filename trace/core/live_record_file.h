#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "report_log/report_log_format.h"
#include "sensor/protocol.h"
#include "system/file_ops.h"
#include "system/utf16_text_writer.h"

namespace tarvik::trace {

// The report log written while measuring: the header when it is created, then for every run
// a block from a BEGIN marker (Start) to an END marker (Stop, or the stop after the sensor went
// away), with one line per tick while recording. Each marker stands on a line of its own, so
// every block reads back as it was written; the file ends in "---END---" without a line end.
//
// While open, the file is held with an exclusive advisory lock. Lines are written at once and
// brought to the medium beside the caller, which never waits on the disk.
//
// Every call returns a failure not yet reported (disk full, medium removed): the first one
// comes back once, from whichever call meets it; afterwards lines and markers are dropped.
// The caller then tells the user and closes the file, which it may do while the tick goes on.
//
// Threads: lines come from the tick, everything else from the UI thread. A BEGIN is written
// before the tick starts and an END after it has stopped, except that the tick ends a block and
// begins the next where reports were lost; Close may come while the tick runs, and a line that
// meets a closing or closed file is dropped rather than waited for.
class LiveRecordFile {
  public:
    explicit LiveRecordFile(system::FileOps& ops = system::SystemFileOps())
        : ops_(ops),
          writer_(std::make_unique<system::Utf16TextWriter>(system::SyncPolicy::EveryLine, ops)) {}

    // Creates the file, or empties one nobody holds, and writes the header; only then closes the
    // file open before (without an END marker), so a failure leaves that one open as it was
    // (unless it was the file to create). A file this call made and could not finish is removed
    // again. With ExistingFile::Refuse an existing file fails with file_exists and stays as it is.
    std::error_code Create(const std::filesystem::path& path,
                           const report_log::ReportLogHeader& header,
                           system::ExistingFile existing = system::ExistingFile::Replace);

    // How a report log this program wrote before ends, for OpenForAppend.
    enum class Ending { AfterHeader, InsideBlock, AfterEndMarker };

    // Opens such a log again to add lines and blocks behind what it holds; a block it ends inside
    // (its writer stopped before the END) stays open.
    std::error_code OpenForAppend(const std::filesystem::path& path, Ending ending);

    // Start: opens a block. Nothing is written when a block is already open.
    std::error_code BeginBlock();

    // One tick while recording: Counter, the raw counts (written less kNeutralCount) and the
    // second number. Never waits for the other calls.
    std::error_code AppendReport(std::int32_t counter, StreamSample counts, std::int32_t second);

    // Data lines made with report_log::AppendReportLine, written at once: many reports in one
    // write, for a writer that gets them in batches.
    std::error_code AppendReportLines(std::string_view lines);

    // Stop: closes the open block. Nothing is written when no block is open.
    std::error_code EndBlock();

    // New, the next Create, the end of the program: closes the file as it is, without an END
    // marker, and releases its lock.
    std::error_code Close();

    bool IsOpen() const { return writer_->IsOpen(); }

    // The file being written, for messages; empty when none is open.
    const std::filesystem::path& Path() const { return path_; }

  private:
    system::FileOps& ops_;
    std::mutex mutex_;
    std::unique_ptr<system::Utf16TextWriter> writer_;  // guarded by mutex_
    std::string line_;  // guarded by mutex_: kept to spare an allocation per tick
    std::filesystem::path path_;
    bool blockOpen_ = false;
    bool endsInEndMarker_ = false;
};

}  // namespace tarvik::trace
