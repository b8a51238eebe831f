/*
 * Polls one descriptor for input with a zero timeout, so it returns at once.
 */
#include <poll.h>

#include "system/fd_readable.h"

namespace tarvik::system {

bool ReadableNow(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

}  // namespace tarvik::system
