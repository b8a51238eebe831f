#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "system/file_ops.h"
#include "system/last_error.h"

namespace tarvik::testing {

// The system's file operations with faults put in: a disk that fills up, a medium that fails
// or takes its time to sync, and syncs held back until the test lets them go.
class FaultyFileOps : public system::NativeFileOps {
  public:
    // Writes get this many more bytes onto the disk; then they fail with ENOSPC.
    std::optional<std::size_t> spaceLeft;
    std::chrono::milliseconds syncDelay{0};
    std::error_code syncFailure;
    std::atomic<int> syncsStarted{0};
    std::atomic<int> syncsFinished{0};

    std::error_code Write(int fd, std::string_view bytes, std::size_t& written) override {
        if (!spaceLeft) {
            return system::NativeFileOps::Write(fd, bytes, written);
        }
        if (*spaceLeft == 0) {
            written = 0;
            return system::ErrnoError(ENOSPC);
        }
        const std::error_code error =
            system::NativeFileOps::Write(fd, bytes.substr(0, *spaceLeft), written);
        *spaceLeft -= written;
        return error;
    }

    std::error_code SyncData(int fd) override {
        ++syncsStarted;
        {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return !held_; });
        }
        std::this_thread::sleep_for(syncDelay);
        const std::error_code error =
            syncFailure ? syncFailure : system::NativeFileOps::SyncData(fd);
        ++syncsFinished;
        return error;
    }

    void HoldSyncs() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }

    void ReleaseSyncs() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
};

}  // namespace tarvik::testing
