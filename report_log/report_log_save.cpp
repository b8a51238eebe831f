#include "report_log/report_log_save.h"

#include <random>
#include <string>

#include "platform/unique_fd.h"
#include "report_log/file_replacement.h"
#include "report_log/report_log_error.h"
#include "sensor/system_files.h"
#include "sensor/utf16_text_writer.h"

namespace tarvik::report_log {

namespace {

// Lines are handed to the writer in pieces of about this many characters.
constexpr std::size_t kPieceChars = 32 * 1024;

using platform::UniqueFd;

// Symbolic links followed before the chain counts as a loop, as the system counts them.
constexpr int kMostLinksFollowed = 40;

// Where a chain of symbolic links ends, even where nothing is there yet, so that Save writes
// the file the link names instead of putting a file in the link's place.
std::error_code FollowLinks(std::filesystem::path& path) {
    for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return {};
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) {
            return error;
        }
        path = path.parent_path() / next;  // an absolute `next` replaces the whole path
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// Opens an existing target for writing (without changing it) and locks it, so that a file
// another program holds, or that we may not write, is refused before anything is written.
// The descriptor stays -1 when there is no target yet.
std::error_code LockExistingTarget(const std::filesystem::path& target, UniqueFd& locked) {
    std::error_code error;
    locked = OpenFile(target, FileOpening::WriteWithoutWaiting, error);
    if (!locked.IsOpen()) {
        return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
    }
    FileFacts facts;
    if ((error = FactsOfOpenFile(locked.Get(), facts))) {
        return error;
    }
    if (facts.kind != FileKind::Regular) {
        return make_error_code(ReportLogError::NotARegularFile);
    }
    return LockFile(locked.Get(), FileLock::Exclusive);
}

// Makes an empty file of a fresh name in the target's folder, with the permissions a new file
// gets there.
std::error_code CreateTemporaryBeside(const std::filesystem::path& target,
                                      std::filesystem::path& temporary) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path name = ".";
        name += target.filename();
        name += "." + std::to_string(random()) + ".tmp";
        temporary = target;
        temporary.replace_filename(name);
        std::error_code error;
        if (OpenFile(temporary, FileOpening::AppendNew, error).IsOpen()) {
            return {};
        }
        if (error != std::errc::file_exists) {
            return error;
        }
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code WriteReportLog(const std::filesystem::path& temporary,
                               const ReportLogHeader& header, const ReportArray& reports,
                               FileOps& ops) {
    Utf16TextWriter writer(SyncPolicy::AtEnd, ops);
    if (std::error_code error =
            writer.Create(temporary, BuildReportLogHeader(header) + std::string(kBeginMarker) +
                                         std::string(kLineEnd))) {
        return error;
    }
    std::string piece;
    piece.reserve(kPieceChars + 64);
    for (std::size_t index = 0; index < reports.size(); ++index) {
        const Report& report = reports[index];
        AppendReportLine(piece, static_cast<std::int32_t>(index), {report.x, report.y, report.z},
                         report.second);
        if (piece.size() >= kPieceChars) {
            if (std::error_code error = writer.Append(piece)) {
                writer.Close();
                return error;
            }
            piece.clear();
        }
    }
    piece += kEndMarker;
    if (std::error_code error = writer.Append(piece)) {
        writer.Close();
        return error;
    }
    return writer.Close();
}

}  // namespace

std::error_code SaveReportLog(const std::filesystem::path& path, const ReportLogHeader& header,
                              const ReportArray& reports, FileOps& ops) {
    std::filesystem::path target = path;
    std::error_code error = FollowLinks(target);
    if (error) {
        return error;
    }
    UniqueFd locked;
    if ((error = LockExistingTarget(target, locked))) {
        return error;
    }
    std::filesystem::path temporary;
    if ((error = CreateTemporaryBeside(target, temporary))) {
        return error;
    }
    if (locked.IsOpen()) {
        // The new file keeps the permissions the earlier one had.
        TakePermissions(locked.Get(), temporary);
    }
    error = WriteReportLog(temporary, header, reports, ops);
    if (!error) {
        error = MoveOver(temporary, target, locked.IsOpen());
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return error;
    }
    SyncFolder(target.parent_path());
    return {};
}

}  // namespace tarvik::report_log
