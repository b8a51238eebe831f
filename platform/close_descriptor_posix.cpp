/*
 * Closes a descriptor; EINTR counts as closed, so callers need not retry.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/close_descriptor.h"

namespace tarvik::platform {

int CloseDescriptor(int fd) noexcept {
    return ::close(fd) != 0 && errno != EINTR ? -1 : 0;
}

}  // namespace tarvik::platform
