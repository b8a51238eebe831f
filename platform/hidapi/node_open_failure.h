#pragma once

#include <optional>
#include <string>

#include "platform/open_failure.h"

namespace tarvik::platform {

// The failure that an open(2) ending with `error` (an errno value) stands for.
OpenFailure OpenFailureOfErrno(int error);

// Opens the device node for reading and writing, as an exchange handle would, and closes it
// again: none when that works, otherwise why not. hidapi keeps the errno of its own open to
// itself, so this is how a failed open learns its reason.
std::optional<OpenFailure> ProbeNodeOpen(const std::string& nodePath);

}  // namespace tarvik::platform
