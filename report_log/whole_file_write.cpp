#include "report_log/whole_file_write.h"

#include <random>
#include <string>

#include "report_log/file_replacement.h"
#include "report_log/report_log_error.h"
#include "system/file_ops.h"
#include "system/system_files.h"
#include "system/unique_fd.h"

namespace tarvik::report_log {

namespace {

using system::UniqueFd;

// Symbolic links followed before the chain counts as a loop, as the system counts them.
constexpr int kMostLinksFollowed = 40;

// Where a chain of symbolic links ends, even where nothing is there yet, so that the file the
// link names is written instead of a file put in the link's place.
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
    locked = system::OpenFile(target, system::FileOpening::WriteWithoutWaiting, error);
    if (!locked.IsOpen()) {
        return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
    }
    system::FileFacts facts;
    if ((error = system::FactsOfOpenFile(locked.Get(), facts))) {
        return error;
    }
    if (facts.kind != system::FileKind::Regular) {
        return make_error_code(ReportLogError::NotARegularFile);
    }
    return system::LockFile(locked.Get(), system::FileLock::Exclusive);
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
        if (system::OpenFile(temporary, system::FileOpening::AppendNew, error).IsOpen()) {
            return {};
        }
        if (error != std::errc::file_exists) {
            return error;
        }
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code FillInPieces(const std::filesystem::path& file, const BytesProduction& produce) {
    std::error_code error;
    UniqueFd fd = system::OpenFile(file, system::FileOpening::AppendExisting, error);
    if (!fd.IsOpen()) {
        return error;
    }
    error = produce([&fd](std::string_view bytes) {
        std::size_t written = 0;
        return system::WriteAll(system::SystemFileOps(), fd.Get(), bytes, written);
    });
    if (!error) {
        error = system::SystemFileOps().SyncData(fd.Get());
    }
    const std::error_code closeError = fd.Close();
    return error ? error : closeError;
}

}  // namespace

std::error_code WriteWholeFile(const std::filesystem::path& path, system::ExistingFile existing,
                               const FileFilling& fill) {
    std::filesystem::path target = path;
    UniqueFd locked;
    std::error_code error;
    if (existing == system::ExistingFile::Refuse) {
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
            return std::make_error_code(std::errc::file_exists);
        }
    } else if ((error = FollowLinks(target)) || (error = LockExistingTarget(target, locked))) {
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
    error = fill(temporary);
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

std::error_code WriteWholeFile(const std::filesystem::path& path, system::ExistingFile existing,
                               std::string_view bytes) {
    return WriteWholeFile(path, existing, [bytes](const ByteSink& sink) { return sink(bytes); });
}

std::error_code WriteWholeFile(const std::filesystem::path& path, system::ExistingFile existing,
                               const BytesProduction& produce) {
    return WriteWholeFile(path, existing, [&produce](const std::filesystem::path& file) {
        return FillInPieces(file, produce);
    });
}

}  // namespace tarvik::report_log
