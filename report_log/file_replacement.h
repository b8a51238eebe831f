#pragma once

#include <filesystem>
#include <system_error>

namespace tarvik::report_log {

// The system's part of Save: a finished temporary file takes the target's place.

// The file at `to` gets the permissions of the file open as `fromFd`, where the system keeps
// them apart from the replace.
void TakePermissions(int fromFd, const std::filesystem::path& to);

// Puts `from` in the place of `to` in one step; `replacing` tells that `to` exists. Without it,
// a file that appeared at `to` meanwhile is someone else's and stays: the move fails.
std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
                         bool replacing);

// Brings the folder's entries to the medium; a failure leaves the new file in place all the
// same, so it is not reported.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace tarvik::report_log
