#pragma once

#include <string>

#include "platform/open_failure.h"

namespace tarvik {

// What the user is told about a failed open, in lower case to follow a colon, e.g.
// "permission denied: install the udev rule (see README)".
std::string DescribeOpenFailure(const platform::OpenFailure& failure);

}  // namespace tarvik
