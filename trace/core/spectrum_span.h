#pragma once

#include <array>
#include <cstddef>

namespace tarvik::trace {

// The choices of the Spectrum window: reports per segment and how many of the store's newest
// reports it analyses.
inline constexpr std::array<std::size_t, 6> kSpectrumSegments{256, 512, 1024, 2048, 4096, 8192};
inline constexpr std::size_t kDefaultSpectrumSegment = 1024;
inline constexpr std::array<std::size_t, 6> kSpectrumSpans{2048, 5000, 10000, 20000, 50000, 100000};
inline constexpr std::size_t kDefaultSpectrumSpan = 10000;

// Store indexes, for ReportStore::CopyRange.
struct ReportSpan {
    std::size_t firstIndex = 0;
    std::size_t count = 0;
    friend bool operator==(const ReportSpan&, const ReportSpan&) = default;
};

// The `length` reports that end at store index `newestIndex`, cut at the store's ends: while
// measuring the newest, while stopped those up to the newest one the view shows.
ReportSpan SpectrumSpan(std::size_t newestIndex, std::size_t length);

}  // namespace tarvik::trace
