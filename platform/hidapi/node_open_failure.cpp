#include "platform/hidapi/node_open_failure.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tarvik::platform {

OpenFailure OpenFailureOfErrno(int error) {
    OpenFailure failure{OpenFailure::Kind::Other, std::generic_category().message(error)};
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            failure.kind = OpenFailure::Kind::NoSuchDevice;
            break;
        case EACCES:
        case EPERM:
            failure.kind = OpenFailure::Kind::PermissionDenied;
            break;
        case EBUSY:
            failure.kind = OpenFailure::Kind::Busy;
            break;
        default:
            break;
    }
    return failure;
}

std::optional<OpenFailure> ProbeNodeOpen(const std::string& nodePath) {
    const int fd = open(nodePath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return OpenFailureOfErrno(errno);
    }
    close(fd);
    return std::nullopt;
}

}  // namespace tarvik::platform
