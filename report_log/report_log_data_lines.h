#pragma once

#include <filesystem>
#include <functional>
#include <system_error>

#include "report_log/report.h"
#include "system/utf16_line_reader.h"

namespace tarvik::report_log {

// Why `path` is not to be opened as a report log: it cannot be looked at, or it is no regular
// file (a pipe or a device could block or never end); none when it may be opened.
std::error_code NotARegularLogFile(const std::filesystem::path& path);

// Called for each data line in file order; `blockStart` is true for the first data line after a
// BEGIN, so a reader can tell where one measurement ended and the next began.
using DataLineVisitor = std::function<void(const Report& report, bool blockStart)>;

// Walks the data lines of a report log one by one, in bounded memory whatever the file's size.
// What a data line is, and how its fields read, is ReadReportLogFile's rule. Only regular files
// are read (a pipe or a device could block or never end); a file a writer holds locked fails
// with operation_would_block unless `held` says the writer is this program. Returns why the
// file could not be read to its end; the lines before that were visited.
std::error_code ForEachDataLine(
    const std::filesystem::path& path, const DataLineVisitor& visit,
    system::Utf16LineReader::HeldFile held = system::Utf16LineReader::HeldFile::Refuse);

// The same over lines already opened.
std::error_code ForEachDataLine(system::Utf16LineReader& lines, const DataLineVisitor& visit);

}  // namespace tarvik::report_log
