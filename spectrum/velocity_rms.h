#pragma once

#include <cstddef>
#include <optional>

#include "spectrum/vibration_band.h"
#include "spectrum/welch_spectrum.h"

namespace tarvik::spectrum {

// Millimetres per second squared in one g.
inline constexpr double kMillimetresPerSecondSquaredPerG = 9806.65;

// The RMS of the vibration velocity of `axis` (0 X, 1 Y, 2 Z) in mm/s over `band`: the
// acceleration density divided by (2πf)² and summed over the bins whose frequency lies in the
// band. The density already accounts for the Hann window's noise bandwidth. `gPerCount` is
// what one count of the axis is in g. None for a spectrum without segments, for a band that is
// not IsVibrationBand() and for one whose low end lies below the first bin above 0 Hz, whose
// velocity the spectrum cannot tell.
std::optional<double> VelocityRms(const Spectrum& spectrum, std::size_t axis,
                                  const VibrationBand& band, double gPerCount);

}  // namespace tarvik::spectrum
