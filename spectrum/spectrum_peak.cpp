/*
 * Finds the strongest vibration in a spectrum and places it between bins. StrongestPeak picks a
 * bin; ToneAtPeak weighs that bin against its larger neighbour, so it needs the amplitude spectrum
 * the bin index belongs to.
 */
#include "spectrum/spectrum_peak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvik::spectrum {

std::optional<Peak> StrongestPeak(std::span<const double> values) {
    constexpr std::size_t kFirstBin = 2;
    if (values.size() <= kFirstBin) {
        return std::nullopt;
    }
    std::optional<Peak> peak;
    Peak strongest{kFirstBin, values[kFirstBin]};
    for (std::size_t bin = kFirstBin; bin < values.size(); ++bin) {
        const double value = values[bin];
        // On a run of equal values only the first bin can pass, as the test is strict below and
        // not above; the last bin has nothing above it to compare with.
        const bool top =
            value > values[bin - 1] && (bin + 1 == values.size() || value >= values[bin + 1]);
        if (top && (!peak || value > peak->value)) {
            peak = Peak{bin, value};
        }
        if (value > strongest.value) {
            strongest = {bin, value};
        }
    }
    if (strongest.value <= 0) {
        return std::nullopt;
    }
    return peak ? peak : strongest;
}

Tone ToneAtPeak(std::span<const double> amplitude, const Peak& peak, double binWidthHz) {
    const double here = amplitude[peak.bin];
    const double below = peak.bin > 0 ? amplitude[peak.bin - 1] : 0.0;
    const double above = peak.bin + 1 < amplitude.size() ? amplitude[peak.bin + 1] : 0.0;
    const double neighbour = std::max(below, above);
    const double centre = static_cast<double>(peak.bin) * binWidthHz;
    if (here <= 0) {
        return {centre, here};
    }
    // For a sine `offset` bins from a bin centre (0 to 1/2), the Hann window gives the bin
    // sinc(offset) / (1 - offset²) of the amplitude and the neighbour towards the sine
    // (1 + offset) / (2 - offset) times what the bin reads.
    const double ratio = neighbour / here;
    // This is ratio = (1 + offset) / (2 - offset) solved for the offset. A neighbour at 0.8 of the
    // bin gives 0.6 / 1.8, a third of a bin; a ratio of 1/2 or less gives 0.
    const double offset = std::clamp((2 * ratio - 1) / (1 + ratio), 0.0, 0.5);
    double gain = 1.0;
    // At offset 0 the sinc would be 0 / 0, so the gain stays 1.
    if (offset > 0) {
        const double angle = std::numbers::pi * offset;
        gain = std::sin(angle) / angle / (1 - offset * offset);
    }
    const double direction = above >= below ? 1.0 : -1.0;
    return {centre + direction * offset * binWidthHz, here / gain};
}

}  // namespace tarvik::spectrum
