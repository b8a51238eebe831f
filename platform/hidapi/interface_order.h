#pragma once

#include <string_view>

namespace tarvik::platform {

// Orders interface paths with their numbers compared by value ("/dev/hidraw9" before
// "/dev/hidraw10"), so the interfaces of one device keep the order in which they appeared.
bool InterfacePathLess(std::string_view a, std::string_view b);

}  // namespace tarvik::platform
