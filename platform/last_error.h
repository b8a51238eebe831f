#pragma once

#include <cerrno>
#include <system_error>

namespace tarvik::platform {

// What the system call that just failed left in errno.
inline std::error_code LastError() {
    return {errno, std::system_category()};
}

}  // namespace tarvik::platform
