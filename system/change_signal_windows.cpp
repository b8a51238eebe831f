#include <fcntl.h>
#include <io.h>

#include <array>
#include <atomic>

#include "system/change_signal.h"
#include "system/unique_fd.h"

namespace tarvik::system {

// A pipe that holds one byte while a change is pending: Windows has no event counter with a
// descriptor, and the pending flag keeps every read and write from blocking.
struct ChangeSignal::Channel {
    Channel() {
        std::array<int, 2> ends{-1, -1};
        if (::_pipe(ends.data(), 64, _O_BINARY | _O_NOINHERIT) == 0) {
            readEnd.Reset(ends[0]);
            writeEnd.Reset(ends[1]);
        }
    }

    UniqueFd readEnd;
    UniqueFd writeEnd;
    std::atomic<bool> pending{false};
};

ChangeSignal::ChangeSignal() : channel_(std::make_unique<Channel>()) {}

ChangeSignal::~ChangeSignal() = default;

int ChangeSignal::Fd() const {
    return channel_->readEnd.Get();
}

void ChangeSignal::Raise() {
    if (channel_->writeEnd.IsOpen() && !channel_->pending.exchange(true)) {
        const char mark = 1;
        [[maybe_unused]] const int written = ::_write(channel_->writeEnd.Get(), &mark, 1);
    }
}

bool ChangeSignal::Consume() {
    if (!channel_->readEnd.IsOpen() || !channel_->pending.exchange(false)) {
        return false;
    }
    char mark = 0;
    return ::_read(channel_->readEnd.Get(), &mark, 1) == 1;
}

}  // namespace tarvik::system
