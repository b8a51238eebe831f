#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "system/change_signal.h"
#include "system/unique_fd.h"

namespace tarvik::system {

// An event counter: one descriptor that is readable while the count is above zero.
struct ChangeSignal::Channel {
    const UniqueFd counter{eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)};
};

ChangeSignal::ChangeSignal() : channel_(std::make_unique<Channel>()) {}

ChangeSignal::~ChangeSignal() = default;

int ChangeSignal::Fd() const {
    return channel_->counter.Get();
}

void ChangeSignal::Raise() {
    if (channel_->counter.IsOpen()) {
        const std::uint64_t one = 1;
        // A full counter already signals a change, so a failed write loses nothing.
        [[maybe_unused]] const auto written = write(channel_->counter.Get(), &one, sizeof one);
    }
}

bool ChangeSignal::Consume() {
    std::uint64_t count = 0;
    return channel_->counter.IsOpen() &&
           read(channel_->counter.Get(), &count, sizeof count) == sizeof count && count > 0;
}

}  // namespace tarvik::system
