#pragma once

#include <optional>
#include <string>

#include "platform/open_failure.h"

namespace tarvik::platform {

// The failure that an open(2) ending with `error` (an errno value) stands for.
OpenFailure OpenFailureOfErrno(int error);

// Opens the interface's device node for reading and writing, as an exchange handle would, and
// closes it again: none when that works, otherwise why not. hidapi keeps the reason of its own
// open to itself, so this is how a failed open learns it.
std::optional<OpenFailure> ProbeNodeOpen(const std::string& nodePath);

// Whether the interface's device node is still there, without opening it for an exchange.
bool NodePresent(const std::string& nodePath);

}  // namespace tarvik::platform
