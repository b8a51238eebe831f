#include "tools/tarvik/stoppable_output.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/last_error.h"
#include "tools/tarvik/stop_signals.h"

namespace tarvik::cli {

namespace {

// How long one wait for room lasts before the stop request is looked at again.
constexpr int kWaitMs = 100;

}  // namespace

bool StoppableOutput::Drain() {
    const char* next = pbase();
    const char* const end = pptr();
    while (next < end) {
        pollfd room{fd_, POLLOUT, 0};
        const int ready = ::poll(&room, 1, StopSignals::StopRequested() ? 0 : kWaitMs);
        if (ready < 0 && errno != EINTR) {
            NoteWriteFailure(system::LastError());
            break;
        }
        if (ready <= 0) {
            if (StopSignals::StopRequested()) {
                break;
            }
            continue;
        }
        const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(end - next));
        if (written < 0 && errno != EINTR && errno != EAGAIN) {
            NoteWriteFailure(system::LastError());
            break;
        }
        if (written > 0) {
            NoteWritten(next, next + written);
            next += written;
        }
    }
    const bool all = next == end;
    // What could not be written is dropped, so a later flush does not wait for it again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return all;
}

void StoppableOutput::CutPartialLine() {
    struct stat file {};
    if (bytesSinceLineEnd_ == 0 || ::fstat(fd_, &file) != 0 || !S_ISREG(file.st_mode)) {
        return;
    }
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end >= 0 && static_cast<std::uint64_t>(end) >= bytesSinceLineEnd_) {
        // Best effort: the write's failure is told whatever happens here.
        static_cast<void>(::ftruncate(fd_, end - static_cast<off_t>(bytesSinceLineEnd_)));
    }
}

}  // namespace tarvik::cli
