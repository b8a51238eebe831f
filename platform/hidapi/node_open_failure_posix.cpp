/*
 * Asks the file system about a device node, either by a trial open that yields errno or by a mere
 * existence check.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/hidapi/node_open_failure.h"

namespace tarvik::platform {

std::optional<OpenFailure> ProbeNodeOpen(const std::string& nodePath) {
    const int fd = open(nodePath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return OpenFailureOfErrno(errno);
    }
    close(fd);
    return std::nullopt;
}

bool NodePresent(const std::string& nodePath) {
    std::error_code error;
    // With the error_code overload a failed lookup gives false instead of throwing.
    return std::filesystem::exists(nodePath, error);
}

}  // namespace tarvik::platform
