/*
 * Sorts an errno value into the few kinds of open failure that callers tell apart, keeping the
 * system's message text beside the kind.
 */
#include "platform/hidapi/node_open_failure.h"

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
        // Any other error keeps kind Other, leaving the message to tell it apart.
        default:
            break;
    }
    return failure;
}

}  // namespace tarvik::platform
