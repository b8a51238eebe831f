#pragma once

#include <cstddef>

namespace tarvik::spectrum {

// One report every 8 ms: the spectrum reaches from 0 to 62.5 Hz.
inline constexpr double kReportRateHz = 125.0;

// Reports per Welch segment: a power of two within these limits.
inline constexpr std::size_t kShortestSegment = 64;
inline constexpr std::size_t kLongestSegment = 65536;
inline constexpr std::size_t kDefaultSegment = 1024;

constexpr bool IsSegmentLength(std::size_t length) {
    return length >= kShortestSegment && length <= kLongestSegment && (length & (length - 1)) == 0;
}

}  // namespace tarvik::spectrum
