/*
 * Integrates acceleration to velocity in the frequency domain, bin by bin, and returns a single
 * RMS value for the band.
 */
#include "spectrum/velocity_rms.h"

#include <cmath>
#include <numbers>

namespace tarvik::spectrum {

std::optional<double> VelocityRms(const Spectrum& spectrum, std::size_t axis,
                                  const VibrationBand& band, double gPerCount) {
    if (spectrum.segments == 0 || !IsVibrationBand(band) || band.lowHz < spectrum.binWidthHz) {
        return std::nullopt;
    }
    const std::vector<double>& density = spectrum.density[axis];
    double variance = 0;  // of the velocity, in counts²/s²
    // Bin 0 is left out because its angular frequency is zero and would be divided by.
    for (std::size_t bin = 1; bin < density.size(); ++bin) {
        const double frequency = spectrum.FrequencyOf(bin);
        if (frequency < band.lowHz || frequency > band.highHz) {
            continue;
        }
        const double angular = 2 * std::numbers::pi * frequency;
        variance += density[bin] / (angular * angular);
    }
    variance *= spectrum.binWidthHz;
    // The unit factors apply to amplitudes, so they multiply after the root; on the variance they
    // would have to be squared.
    return std::sqrt(variance) * gPerCount * kMillimetresPerSecondSquaredPerG;
}

}  // namespace tarvik::spectrum
