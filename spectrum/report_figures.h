#pragma once

#include <array>
#include <optional>
#include <span>

#include "report_log/report.h"
#include "spectrum/vibration_moments.h"

namespace tarvik::spectrum {

// Each axis's figures over reports already in memory, in raw counts; none without reports. Two
// plain passes (the mean, then the moments about it) instead of VibrationMoments' one, which
// divides at every value: the Spectrum window works them out four times a second.
std::array<std::optional<VibrationFigures>, 3> FiguresOfReports(
    std::span<const report_log::Report> reports);

}  // namespace tarvik::spectrum
