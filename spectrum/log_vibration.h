#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "spectrum/vibration_moments.h"
#include "spectrum/welch_spectrum.h"

namespace tarvik::spectrum {

// One window of a report log's reports: the moments of each axis's raw counts and their Welch
// spectrum.
struct VibrationWindow {
    std::uint64_t firstReport = 0;  // its first report's place among the log's reports, from 0
    std::size_t reports = 0;
    std::array<VibrationMoments, 3> moments;
    // Over segments of the length asked for; a window shorter than that (a block's last) over
    // the longest segment that fits it; no segments below the shortest segment.
    Spectrum spectrum;
};

using VibrationWindowVisitor = std::function<void(const VibrationWindow& window)>;

// Cuts a report log's data lines into windows of `windowReports` (at least 1) and hands each to
// `visit` in file order. A block's first report always starts a window, so no window spans the
// gap between two measurements and a block's last window may be shorter. Memory is two segments
// of `segmentLength` (IsSegmentLength()) reports, whatever the log's length. Returns why the log
// could not be read to its end; the windows before that were visited.
std::error_code ForEachVibrationWindow(const std::filesystem::path& path, std::size_t windowReports,
                                       std::size_t segmentLength,
                                       const VibrationWindowVisitor& visit);

}  // namespace tarvik::spectrum
