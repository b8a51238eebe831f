/*
 * Moves a descriptor between owners and closes the one it displaces.
 */
#include "system/unique_fd.h"

#include "system/close_descriptor.h"
#include "system/last_error.h"

namespace tarvik::system {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Releasing first leaves -1 here on self-assignment, so Reset closes nothing and takes the
    // same descriptor back.
    Reset(other.Release());
    return *this;
}

void UniqueFd::Reset(int fd) noexcept {
    if (fd_ >= 0 && fd_ != fd) {
        CloseDescriptor(fd_);
    }
    fd_ = fd;
}

std::error_code UniqueFd::Close() noexcept {
    const int fd = Release();
    if (fd >= 0 && CloseDescriptor(fd) != 0) {
        return LastError();
    }
    return {};
}

int UniqueFd::Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

}  // namespace tarvik::system
