#include "report_log/report_log_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/last_error.h"
#include "platform/unique_fd.h"
#include "report_log/report_log_error.h"
#include "sensor/utf16_text_writer.h"

namespace tarvik::report_log {

namespace {

// Lines are handed to the writer in pieces of about this many characters.
constexpr std::size_t kPieceChars = 32 * 1024;

using platform::LastError;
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
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? std::error_code() : LastError();
    }
    locked.Reset(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return LastError();
    }
    if (!S_ISREG(status.st_mode)) {
        return make_error_code(ReportLogError::NotARegularFile);
    }
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? std::error_code() : LastError();
}

// Makes an empty file of a fresh name in the target's folder, with the permissions a new file
// gets there.
std::error_code CreateTemporaryBeside(const std::filesystem::path& target,
                                      std::filesystem::path& temporary) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + "." +
                                   std::to_string(random()) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return {};
        }
        if (errno != EEXIST) {
            return LastError();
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

// The rename is on the medium once its folder is; a failure here leaves the new file in place
// all the same, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    const UniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        ::fsync(fd.Get());
    }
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
    if (locked.Get() >= 0) {
        // The new file keeps the permissions the earlier one had.
        struct stat status {};
        if (::fstat(locked.Get(), &status) == 0) {
            ::chmod(temporary.c_str(), status.st_mode & 07777);
        }
    }
    error = WriteReportLog(temporary, header, reports, ops);
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = LastError();
    }
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    SyncFolder(target.parent_path());
    return {};
}

}  // namespace tarvik::report_log
