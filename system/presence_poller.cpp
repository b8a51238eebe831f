/*
 * Compares sorted lists on a thread of its own and raises changes_ when two in a row differ. The
 * mutex guards only stopping_, through which the destructor ends the thread.
 */
#include "system/presence_poller.h"

#include <algorithm>

namespace tarvik::system {

namespace {

// Order does not matter, only who is there.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

PresencePoller::PresencePoller(Lister list, std::chrono::milliseconds period)
    : list_(std::move(list)), period_(period) {
    // The first list is taken here, on the constructing thread, and handed to Run as its starting
    // point.
    thread_ = std::thread(&PresencePoller::Run, this, Sorted(list_()));
}

PresencePoller::~PresencePoller() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

int PresencePoller::Fd() const {
    return changes_.Fd();
}

bool PresencePoller::Consume() {
    return changes_.Consume();
}

void PresencePoller::Run(std::vector<std::string> last) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period_, [this] { return stopping_; })) {
        // Released so that the destructor can set stopping_ while a slow listing runs.
        lock.unlock();
        std::vector<std::string> now = Sorted(list_());
        // Repeated names count: "a, a" differs from "a", while "b, a" equals "a, b" after sorting.
        if (now != last) {
            last = std::move(now);
            changes_.Raise();
        }
        lock.lock();
    }
}

}  // namespace tarvik::system
