#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>

#include "system/file_ops.h"
#include "system/last_error.h"
#include "system/last_windows_error.h"

namespace tarvik::system {

std::error_code NativeFileOps::Write(int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    const int result = ::_write(
        fd, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX)));
    if (result < 0) {
        return system::LastError();
    }
    written = static_cast<std::size_t>(result);
    return {};
}

// Files that cannot be flushed (a pipe, the console) fail with invalid_argument, which the
// writer takes as nothing to sync.
std::error_code NativeFileOps::SyncData(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return ::FlushFileBuffers(handle) ? std::error_code() : system::LastWindowsError();
}

std::error_code NativeFileOps::Truncate(int fd, std::uint64_t length) {
    const errno_t error = ::_chsize_s(fd, static_cast<__int64>(length));
    return error == 0 ? std::error_code() : system::ErrnoError(error);
}

}  // namespace tarvik::system
