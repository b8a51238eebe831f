/*
 * Makes the index of a log in one pass, or continues an earlier one when the file has only grown
 * since. OnlyGrew decides this by hashing two stretches of the file again and comparing them with
 * the hashes stored in the IndexedLog. If they match, the index is cut back to the start of its
 * last group and the walk begins there; otherwise it begins at 0 with an empty log. Once the walk
 * ends, size, time and new hashes are recorded for the next call.
 */
#include "report_log/report_log_indexing.h"

#include <algorithm>
#include <string>

#include "report_log/data_line_walker.h"
#include "report_log/report_log_error.h"
#include "system/fnv_hash.h"
#include "system/system_files.h"

namespace tarvik::report_log {

namespace {

// How many bytes each hash covers: enough to tell another file or a rewritten end.
constexpr std::uint64_t kHashBytes = 4096;
// How many data lines go between two looks at the stop request and two progress reports.
constexpr std::uint64_t kLinesPerLook = 1 << 16;

// Hashes the bytes from `from` up to `to`, which must not be smaller. It moves the descriptor's
// position, and sets hash only on success.
std::error_code HashRange(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& hash) {
    system::FnvHash fnv;
    if (const std::error_code error = system::SeekTo(fd, from)) {
        return error;
    }
    std::string buffer(static_cast<std::size_t>(to - from), '\0');
    std::error_code error;
    // A file shorter now reads short: the hash tells.
    const std::ptrdiff_t filled = system::ReadFully(fd, buffer.data(), buffer.size(), error);
    if (filled < 0) {
        return error;
    }
    fnv.Add(std::string_view(buffer.data(), static_cast<std::size_t>(filled)));
    hash = fnv.Value();
    return {};
}

// Where a later pass begins again: the last group's first data line, which the pass reads anew
// with everything after it.
std::uint64_t ResumeOffset(const ReportLogIndex& index) {
    return index.Groups() == 0 ? 0 : index.GroupOffset(index.Groups() - 1);
}

std::error_code Hash(int fd, const IndexedLog& log, std::uint64_t& head, std::uint64_t& resume) {
    const std::uint64_t resumeAt = ResumeOffset(log.index);
    if (const std::error_code error =
            HashRange(fd, 0, std::min(kHashBytes, log.indexedBytes), head)) {
        return error;
    }
    // Covers up to 4096 bytes just before the resume point: 5904 to 10000 for 10000, or 0 to 1000
    // for 1000. What follows that point is read again anyway and needs no hash.
    return HashRange(fd, resumeAt - std::min(resumeAt, kHashBytes), resumeAt, resume);
}

std::error_code OpenLog(const std::filesystem::path& path, system::UniqueFd& fd,
                        system::FileFacts& facts) {
    std::error_code error;
    fd = system::OpenFile(path, system::FileOpening::ReadWithoutWaiting, error);
    if (!fd.IsOpen()) {
        return error;
    }
    // The facts come from the open descriptor, not the path, so they describe the very file that
    // was opened even if the path is replaced meanwhile.
    if ((error = system::FactsOfOpenFile(fd.Get(), facts))) {
        return error;
    }
    if (facts.kind != system::FileKind::Regular) {
        return make_error_code(ReportLogError::NotARegularFile);
    }
    return {};
}

// Whether the file still holds what `log` indexed, so the pass may resume.
bool OnlyGrew(int fd, const system::FileFacts& facts, const IndexedLog& log) {
    std::uint64_t head = 0;
    std::uint64_t resume = 0;
    // The cheap tests come first: an empty log or a file that shrank is settled without reading.
    // Hash returns an error code, so its negation means that both hashes were made.
    return log.indexedBytes > 0 && facts.size >= log.indexedBytes && !Hash(fd, log, head, resume) &&
           head == log.headHash && resume == log.resumeHash;
}

}  // namespace

// On any failure, a stop included, log comes back empty, so a caller never sees a half-built index
// and cannot resume from one.
std::error_code IndexReportLog(const std::filesystem::path& path, IndexedLog& log,
                               std::stop_token stop, const IndexProgress& progress,
                               system::Utf16LineReader::HeldFile held) {
    system::UniqueFd fd;
    system::FileFacts facts;
    std::error_code error = OpenLog(path, fd, facts);
    // A file its writer holds is not finished: it counts as in use, as for Open.
    if (!error && held == system::Utf16LineReader::HeldFile::Refuse) {
        error = system::LockFile(fd.Get(), system::FileLock::Shared);
    }
    if (error) {
        log = {};
        return error;
    }
    std::uint64_t start = 0;
    WalkStart walkStart;
    if (OnlyGrew(fd.Get(), facts, log) && log.index.Groups() > 0) {
        const std::size_t last = log.index.Groups() - 1;
        start = log.index.GroupOffset(last);
        walkStart = {true, log.index.StartsBlock(last * ReportLogIndex::kGroupReports)};
        log.index.TruncateToGroup(last);
    } else {
        log = {};
    }

    // The reader opens the path itself and may use Read here, because a Refuse has already been
    // settled by the lock on fd, which stays open until the return.
    system::Utf16LineReader lines =
        system::Utf16LineReader::FromFile(path, system::Utf16LineReader::kDefaultMaxLineUnits,
                                          system::Utf16LineReader::HeldFile::Read, start);
    DataLineWalker walker(lines, walkStart);
    std::uint64_t sinceLook = 0;
    while (const std::optional<DataLine> data = walker.Next()) {
        log.index.Add(data->report, data->blockStart, data->offset);
        // A look comes after every 65536 lines, so a shorter pass neither reports progress nor
        // notices a stop.
        if (++sinceLook == kLinesPerLook) {
            sinceLook = 0;
            if (stop.stop_requested()) {
                log = {};
                return std::make_error_code(std::errc::operation_canceled);
            }
            if (progress) {
                progress(lines.Offset(), facts.size);
            }
        }
    }
    // The walk also ends when reading fails, so the error must be asked for before the index
    // counts as complete.
    if (const std::error_code error = lines.Error()) {
        log = {};
        return error;
    }
    // Must be set before Hash, which takes the length of the head stretch from it. The size is the
    // one found on opening: if the log grew during the pass, IndexIsCurrent will find a difference
    // later.
    log.indexedBytes = lines.Offset();
    log.size = facts.size;
    log.modified = facts.modified;
    if (const std::error_code error = Hash(fd.Get(), log, log.headHash, log.resumeHash)) {
        log = {};
        return error;
    }
    return {};
}

// True also for a log that has grown since, as long as both hashes match; the file is read for
// that.
bool IndexStillHolds(const std::filesystem::path& path, const IndexedLog& log) {
    system::UniqueFd fd;
    system::FileFacts facts;
    return !OpenLog(path, fd, facts) && OnlyGrew(fd.Get(), facts, log);
}

// Stricter and cheaper than IndexStillHolds: size and time must be equal, and no content is read.
bool IndexIsCurrent(const std::filesystem::path& path, const IndexedLog& log) {
    system::UniqueFd fd;
    system::FileFacts facts;
    return !OpenLog(path, fd, facts) && facts.size == log.size && facts.modified == log.modified;
}

}  // namespace tarvik::report_log
