#pragma once

#include <string>

namespace tarvik::platform {

// Why a HID interface could not be opened.
struct OpenFailure {
    enum class Kind {
        NoSuchDevice,      // not present (any more)
        PermissionDenied,  // present, but the user may not open it
        Busy,              // held by someone else
        Other,
    };

    Kind kind = Kind::Other;
    std::string reason;  // the system's own words, e.g. "Permission denied"

    friend bool operator==(const OpenFailure&, const OpenFailure&) = default;
};

}  // namespace tarvik::platform
