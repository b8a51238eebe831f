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

// The segment for spans of `reports`: the longest power of two that fits, at most the default and
// at least the shortest (which a span shorter than that does not fill).
constexpr std::size_t SegmentLengthForSpan(std::size_t reports) {
    std::size_t length = kShortestSegment;
    while (length < kDefaultSegment && length * 2 <= reports) {
        length *= 2;
    }
    return length;
}

}  // namespace tarvik::spectrum
