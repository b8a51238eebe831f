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

// The strongest peak above the first bins: the Hann window spreads what is left of the mean and
// of a slow drift over 0 Hz and the bin beside it, so the search starts at the third bin. A peak
// is a bin above the one below it and not below the one above it; where there is none (a slope
// falling all the way), the strongest of those bins. None when there are fewer than three bins,
// and for an axis that does not vibrate: nothing there above zero.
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
