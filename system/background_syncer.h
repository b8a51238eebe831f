#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "system/first_failure.h"

namespace tarvik::system {

// A thread of a writer's own that brings what the writer wrote to the medium, so the writer
// never waits on the medium. One sync commits every text written before it, however many
// arrived meanwhile; a failed sync is noted in the writer's failures.
class BackgroundSyncer {
  public:
    BackgroundSyncer() = default;
    BackgroundSyncer(const BackgroundSyncer&) = delete;
    BackgroundSyncer& operator=(const BackgroundSyncer&) = delete;
    ~BackgroundSyncer() { Stop(); }

    // Starts the thread, which calls `sync` for what is written from now on.
    void Start(std::function<std::error_code()> sync, FirstFailure& failures);

    // A text was written: the thread syncs it soon.
    void Written();

    // Syncs what is still waiting and ends the thread; nothing when it does not run.
    void Stop();

  private:
    void SyncWhatIsWaiting();

    std::function<std::error_code()> sync_;
    FirstFailure* failures_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool unsynced_ = false;  // guarded by mutex_
    bool stopping_ = false;  // guarded by mutex_
};

}  // namespace tarvik::system
