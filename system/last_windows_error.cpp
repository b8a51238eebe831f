/*
 * Turns the calling thread's last Windows error into an errno code, folding several Windows codes
 * into one where callers need no finer distinction.
 */
#include "system/last_windows_error.h"

#include <windows.h>

#include <cerrno>

#include "system/last_error.h"

namespace tarvik::system {

namespace {

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            // DescribeFileError compares with operation_would_block, so a file held or locked
            // elsewhere gets its own wording.
            return EWOULDBLOCK;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_INVALID_FUNCTION:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        // Codes not listed above become a plain I/O error; the original number is lost to the
        // caller.
        default:
            return EIO;
    }
}

}  // namespace

std::error_code LastWindowsError() {
    return ErrnoError(ErrnoOf(::GetLastError()));
}

}  // namespace tarvik::system
