/*
 * Carries out NativeFileOps with POSIX descriptor calls, repeating a call that a signal
 * interrupted and returning other failures as errno codes.
 */
#include "system/file_ops.h"

#include <unistd.h>

#include <cerrno>

#include "system/last_error.h"

namespace tarvik::system {

using system::LastError;

std::error_code NativeFileOps::Write(int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    for (;;) {
        const ssize_t result = ::write(fd, bytes.data(), bytes.size());
        if (result >= 0) {
            // A short count is still success here; WriteAll sends the rest.
            written = static_cast<std::size_t>(result);
            return {};
        }
        if (errno != EINTR) {
            return LastError();
        }
    }
}

std::error_code NativeFileOps::SyncData(int fd) {
    // fdatasync may leave out metadata, such as timestamps, that reading the data back does not
    // need.
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

std::error_code NativeFileOps::Truncate(int fd, std::uint64_t length) {
    while (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

}  // namespace tarvik::system
