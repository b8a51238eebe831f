#pragma once

#include <string>

#include "platform/open_failure.h"

namespace tarvik {

// What the user is told about a failed open, in lower case to follow a colon, e.g.
// "no such device: the sensor was unplugged".
std::string DescribeOpenFailure(const platform::OpenFailure& failure);

}  // namespace tarvik
