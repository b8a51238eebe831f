#include <io.h>

#include "platform/last_error.h"
#include "platform/unique_fd.h"

// The descriptors are the C runtime's, each over a Windows handle (_get_osfhandle).
namespace tarvik::platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    Reset(other.Release());
    return *this;
}

void UniqueFd::Reset(int fd) noexcept {
    if (fd_ >= 0 && fd_ != fd) {
        ::_close(fd_);
    }
    fd_ = fd;
}

std::error_code UniqueFd::Close() noexcept {
    const int fd = Release();
    if (fd >= 0 && ::_close(fd) != 0) {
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
