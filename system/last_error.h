#pragma once

#include <cerrno>
#include <system_error>

namespace tarvik::system {

// The category errno values belong to: the system's on Linux; on Windows, where the system's
// own codes are others, the generic one, so they compare equal to std::errc there too.
const std::error_category& ErrnoCategory();

inline std::error_code ErrnoError(int value) {
    return {value, ErrnoCategory()};
}

// What the system call that just failed left in errno.
inline std::error_code LastError() {
    return ErrnoError(errno);
}

}  // namespace tarvik::system
