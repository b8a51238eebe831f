#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tarvik::trace {

// How a loss of stream reports is told: "at least 61 reports lost at 14:03:27", the time local.
std::string ReportLossText(std::uint64_t lost, const std::tm& at);

}  // namespace tarvik::trace
