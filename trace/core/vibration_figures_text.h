#pragma once

#include <array>
#include <string>

#include "sensor/acceleration_unit.h"
#include "spectrum/vibration_band.h"
#include "trace/core/measurement_scale.h"
#include "trace/core/spectrum_analysis.h"

namespace tarvik::trace {

// The Spectrum window's figures of the shown axes as a small table in fixed columns: a head
// line, then per axis its mean, RMS, peak (in `unit`), crest factor, kurtosis and the velocity
// RMS over `band` in mm/s, which needs the scale in g and otherwise says why it is missing.
// Empty when no axis has figures.
std::string VibrationFiguresText(const SpectrumAnalysis& analysis, const MeasurementScale& scale,
                                 AccelerationUnit unit, const std::array<bool, 3>& shown,
                                 const spectrum::VibrationBand& band = {});

}  // namespace tarvik::trace
