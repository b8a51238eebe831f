#include "tools/tarvik/stop_signals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace tarvik::cli {

namespace {

// A handler may touch lock-free atomics only.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> stopRequested{false};

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[std::size(kStopSignals)];

void RequestStop(int) {
    stopRequested.store(true);
}

}  // namespace

StopSignals::StopSignals() {
    stopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // Interrupted calls resume: the command looks at the flag on its own tick.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], &action, &previous[i]);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], &previous[i], nullptr);
    }
}

bool StopSignals::StopRequested() const {
    return stopRequested.load();
}

}  // namespace tarvik::cli
