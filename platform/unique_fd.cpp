/*
 * Transfers and closes an owned file descriptor, where a negative value means none.
 */
#include "platform/unique_fd.h"

#include "platform/close_descriptor.h"
#include "platform/last_error.h"

namespace tarvik::platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Releasing first makes self-move harmless: fd_ is already -1 when Reset stores the same
    // number again.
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
    // Ownership ends before the close, so a failed close is not repeated later.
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

}  // namespace tarvik::platform
