/*
 * Runs syncs on a thread of its own, woken through two flags: Written() asks for a sync and Stop()
 * for the end.
 */
#include "system/background_syncer.h"

#include <utility>

namespace tarvik::system {

void BackgroundSyncer::Start(std::function<std::error_code()> sync, FirstFailure& failures) {
    // Joins an earlier thread first: it uses sync_ and failures_ without the lock, and assigning
    // to a joinable std::thread terminates the program.
    Stop();
    sync_ = std::move(sync);
    failures_ = &failures;
    {
        std::lock_guard lock(mutex_);
        unsynced_ = false;
        stopping_ = false;
    }
    thread_ = std::thread([this] { SyncWhatIsWaiting(); });
}

void BackgroundSyncer::Written() {
    {
        std::lock_guard lock(mutex_);
        unsynced_ = true;
    }
    wake_.notify_one();
}

void BackgroundSyncer::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundSyncer::SyncWhatIsWaiting() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return unsynced_ || stopping_; });
        // A stop with text still waiting syncs once more before returning here.
        if (!unsynced_) {
            return;
        }
        // Cleared before the sync, so a text written during it asks for another.
        unsynced_ = false;
        lock.unlock();
        failures_->Note(sync_());
        lock.lock();
    }
}

}  // namespace tarvik::system
