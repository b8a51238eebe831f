/*
 * Asks poll with a zero timeout, so it never waits; hang-up alone is not readable.
 */
#include <poll.h>

#include "platform/fd_readable.h"

namespace tarvik::platform {

bool ReadableNow(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

}  // namespace tarvik::platform
