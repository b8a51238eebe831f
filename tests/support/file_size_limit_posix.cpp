/*
 * Lowers the process's soft file size limit for an object's lifetime, then restores the saved
 * limit and signal handler.
 */
#include <sys/resource.h>

#include <csignal>

#include "tests/support/file_size_limit.h"

namespace tarvik::testing {

struct FileSizeLimit::Previous {
    rlimit limit{};
    void (*handler)(int) = SIG_DFL;
};

bool FileSizeLimitAvailable() {
    return true;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) : previous_(std::make_unique<Previous>()) {
    ::getrlimit(RLIMIT_FSIZE, &previous_->limit);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG.
    previous_->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_->limit;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_->limit);
    // Comes after the limit is back, so no write meets the lowered limit under the old handler.
    std::signal(SIGXFSZ, previous_->handler);
}

}  // namespace tarvik::testing
