#pragma once

#include <string>

namespace tarvik::system {

// This machine's name as the network knows it; empty when the system does not tell.
std::string HostName();

}  // namespace tarvik::system
