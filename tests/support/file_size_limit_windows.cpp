/*
 * Reports the limit as unavailable and makes the class do nothing.
 */
#include "tests/support/file_size_limit.h"

namespace tarvik::testing {

struct FileSizeLimit::Previous {};

bool FileSizeLimitAvailable() {
    return false;
}

FileSizeLimit::FileSizeLimit(std::uint64_t /*bytes*/) {}

// Defined where Previous is complete, as unique_ptr's deleter requires.
FileSizeLimit::~FileSizeLimit() = default;

}  // namespace tarvik::testing
