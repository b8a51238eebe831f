#pragma once

#include <chrono>
#include <thread>

#include "system/fd_readable.h"

namespace tarvik::testing {

// Whether a change notification descriptor becomes readable within `wait`.
inline bool NotificationPending(int fd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!system::ReadableNow(fd)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tarvik::testing
