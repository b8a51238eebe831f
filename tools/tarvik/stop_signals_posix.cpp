#include "tools/tarvik/stop_signals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace tarvik::cli {

namespace {

// A handler may touch lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> stopSignal{0};  // the last stop signal, 0 before any

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(kStopSignals)];

void RequestStop(int signal) {
    stopSignal.store(signal);
}

}  // namespace

StopSignals::StopSignals() {
    stopSignal.store(0);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // Interrupted calls resume: the command looks at the flag on its own tick, and output that
    // may block looks at it while it waits (StoppableOutput).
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

bool StopSignals::StopRequested() {
    return stopSignal.load() != 0;
}

int StopSignals::InterruptedStatus() {
    return 128 + stopSignal.load();
}

}  // namespace tarvik::cli
