#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <system_error>

#include "report_log/report_log_index.h"
#include "system/utf16_line_reader.h"

namespace tarvik::report_log {

// The index of a report log with what tells whether it still belongs to the file: how far into
// the file it reaches, the file's size and modification time when it was made, and hashes of
// the file's first bytes and of those before the last group, where a later pass resumes.
struct IndexedLog {
    ReportLogIndex index;
    std::uint64_t indexedBytes = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t headHash = 0;
    std::uint64_t resumeHash = 0;
};

// How many of the file's bytes were read, of how many.
using IndexProgress = std::function<void(std::uint64_t read, std::uint64_t total)>;

// Brings `log` up to the file at `path` in one streaming pass, without locking it or changing
// it: a file that only grew since `log` was made is read from the start of its last group on,
// any other (replaced, truncated, rewritten; or `log` empty) from its start. A file that grows
// meanwhile is indexed as far as it goes; one that a writer holds locked is read only when
// `held` says so. Returns why the file could not be read, or operation_canceled when `stop` was
// asked; then `log` is left empty.
std::error_code IndexReportLog(
    const std::filesystem::path& path, IndexedLog& log, std::stop_token stop = {},
    const IndexProgress& progress = {},
    system::Utf16LineReader::HeldFile held = system::Utf16LineReader::HeldFile::Read);

// Whether `log` is the index of the file as it is now (size and modification time).
bool IndexIsCurrent(const std::filesystem::path& path, const IndexedLog& log);

// Whether the file still holds what `log` indexed, though it may have grown since: its offsets
// may be read.
bool IndexStillHolds(const std::filesystem::path& path, const IndexedLog& log);

}  // namespace tarvik::report_log
