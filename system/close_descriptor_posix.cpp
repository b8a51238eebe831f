/*
 * Closes a descriptor through POSIX close, with EINTR reported as success.
 */
#include <unistd.h>

#include <cerrno>

#include "system/close_descriptor.h"

namespace tarvik::system {

int CloseDescriptor(int fd) noexcept {
    return ::close(fd) != 0 && errno != EINTR ? -1 : 0;
}

}  // namespace tarvik::system
