#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/change_signal.h"

namespace tarvik::system {

// Tells when things come and go where the system gives no notification of it: lists them every
// period on a thread of its own and raises a change signal when the list differs from the last.
class PresencePoller {
  public:
    using Lister = std::function<std::vector<std::string>()>;

    // The first list is taken before the constructor returns, so only later changes count.
    // `list` runs on the poller's thread; it must be safe to call from there.
    PresencePoller(Lister list, std::chrono::milliseconds period);
    // Waits for a listing in progress to end.
    ~PresencePoller();
    PresencePoller(const PresencePoller&) = delete;
    PresencePoller& operator=(const PresencePoller&) = delete;

    // Readable once something came or went; -1 when the system gave no descriptor.
    int Fd() const;
    // True when something came or went since the last call.
    bool Consume();

  private:
    void Run(std::vector<std::string> last);

    Lister list_;
    std::chrono::milliseconds period_;
    ChangeSignal changes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarvik::system
