#include "sensor/open_failure_text.h"

namespace tarvik {

std::string DescribeOpenFailure(const platform::OpenFailure& failure) {
    using Kind = platform::OpenFailure::Kind;
    switch (failure.kind) {
        case Kind::PermissionDenied:
            // Without the rule the sensor is listed (from sysfs) but its node is root's; the
            // README is not installed, the manual page is.
            return "permission denied: the udev rule is missing or does not match (see 'tarvik "
                   "devices' and 'man tarvik')";
        case Kind::NoSuchDevice:
            return "no such device: the sensor was unplugged";
        case Kind::Busy:
            return "busy: another program holds the sensor" +
                   (failure.reason.empty() ? std::string() : " (" + failure.reason + ")");
        case Kind::Other:
            break;
    }
    return failure.reason.empty() ? std::string("the system gave no reason") : failure.reason;
}

}  // namespace tarvik
