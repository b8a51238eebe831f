#pragma once

#include <string>

namespace tarvik::testing {

enum class NamespaceOutcome {
    Ready,
    NotAllowed,  // no right to make namespaces or mounts here
    Failed,
};

// Moves the calling process, which must not have started a thread yet, into mount and network
// namespaces of its own, where it and its children see an empty tmpfs on /sys, and /dev and
// /run as before but without hidraw nodes and udev's runtime folder. Only /run/udev/control is
// there, so udev monitors listen as they do where the device manager runs. Nothing the host
// sees changes. `error` says what failed otherwise.
NamespaceOutcome EnterPrivateDeviceNamespace(std::string& error);

}  // namespace tarvik::testing
