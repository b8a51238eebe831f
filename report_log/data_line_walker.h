#pragma once

#include <cstdint>
#include <optional>

#include "report_log/report.h"
#include "report_log/report_log_line.h"
#include "system/utf16_line_reader.h"

namespace tarvik::report_log {

// One data line of a report log.
struct DataLine {
    Report report;
    bool blockStart = false;   // the first data line after a BEGIN
    std::uint64_t offset = 0;  // where the line begins in the file, in bytes
};

// Walks the data lines of a report log one at a time: what a data line is, and how its fields
// read, is ReadReportLogFile's rule. A walk may begin in the middle of a file, at a data line,
// when the reader was made to begin there: inside a block, told whether that line starts one.
// Where a walk begins: inside a block or not, and whether the next data line starts one.
struct WalkStart {
    bool insideBlock = false;
    bool blockStart = false;
};

class DataLineWalker {
  public:
    explicit DataLineWalker(system::Utf16LineReader& lines, WalkStart start = {})
        : lines_(lines), inside_(start.insideBlock), blockStart_(start.blockStart) {}

    // The next data line; none at the end of the lines or after a failure (see the reader's
    // Error()).
    std::optional<DataLine> Next();

  private:
    system::Utf16LineReader& lines_;
    bool inside_;
    bool blockStart_;
    ReportLogLine line_;
};

}  // namespace tarvik::report_log
