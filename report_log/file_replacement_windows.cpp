#include <windows.h>

#include "report_log/file_replacement.h"
#include "system/last_windows_error.h"

namespace tarvik::report_log {

// ReplaceFileW carries the replaced file's attributes and security over to the new one.
void TakePermissions(int /*fromFd*/, const std::filesystem::path& /*to*/) {}

std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
                         bool replacing) {
    const bool moved = replacing
                           ? ::ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                           : ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    return moved ? std::error_code() : system::LastWindowsError();
}

// MoveFileExW's write-through and ReplaceFileW bring the folder's entry to the medium.
void SyncFolder(const std::filesystem::path& /*folder*/) {}

}  // namespace tarvik::report_log
