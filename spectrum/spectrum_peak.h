#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace tarvik::spectrum {

// The strongest bin of a spectrum.
struct Peak {
    std::size_t bin = 0;
    double value = 0;
};

// The strongest bin above the first (0 Hz, where what is left of a slow drift lies); none when
// there are fewer than two bins.
std::optional<Peak> StrongestPeak(std::span<const double> values);

// A sine read from the amplitude spectrum around its strongest bin: the Hann window spreads a sine
// between bins over two neighbours in a known ratio, so their ratio gives where between them the
// sine lies and how much of its amplitude the bin lost.
struct Tone {
    double frequencyHz = 0;
    double amplitude = 0;
};

Tone ToneAtPeak(std::span<const double> amplitude, const Peak& peak, double binWidthHz);

}  // namespace tarvik::spectrum
