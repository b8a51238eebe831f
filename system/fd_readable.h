#pragma once

namespace tarvik::system {

// Whether a read of `fd` would find something now, without waiting; false for -1.
bool ReadableNow(int fd);

}  // namespace tarvik::system
