/*
 * Gives a file the mode of an open one, moves a file into its target's place by rename, and syncs
 * a folder; only the move reports its failure.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "report_log/file_replacement.h"
#include "system/last_error.h"
#include "system/unique_fd.h"

namespace tarvik::report_log {

void TakePermissions(int fromFd, const std::filesystem::path& to) {
    struct stat status {};
    // The mask drops the file type bits: 0100644 becomes 0644.
    if (::fstat(fromFd, &status) == 0) {
        ::chmod(to.c_str(), status.st_mode & 07777);
    }
}

std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
                         bool replacing) {
    // RENAME_NOREPLACE lets the kernel check and move in one step, failing with EEXIST when `to`
    // exists.
    const int moved =
        replacing ? ::rename(from.c_str(), to.c_str())
                  : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    return moved == 0 ? std::error_code() : system::LastError();
}

// The rename is on the medium once its folder is.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which open would refuse; it means the working
    // folder.
    const system::UniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        ::fsync(fd.Get());
    }
}

}  // namespace tarvik::report_log
