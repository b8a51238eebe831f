#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace tarvik::trace {

// The value axis of the Spectrum window's plot, from `bottom` to `top`.
struct SpectrumValueAxis {
    double bottom = 0;
    double top = 1;
    bool logarithmic = false;

    // Where `value` stands: 0 at the bottom, 1 at the top, held within them.
    double FractionOf(double value) const;
    // FractionOf each of `values` into `fractions` (as many); the axis's reach is worked out once.
    void FractionsOf(std::span<const double> values, std::span<double> fractions) const;
    // The values the grid marks: every decade on a logarithmic axis, five steps on a linear one.
    std::vector<double> GridValues() const;

    friend bool operator==(const SpectrumValueAxis&, const SpectrumValueAxis&) = default;
};

// How many decades a logarithmic axis shows below its top.
inline constexpr int kSpectrumDecades = 5;

// An axis that holds `largest`: a logarithmic one reaches from the decade above it five decades
// down, a linear one from 0 to the next 1, 2 or 5 times a power of ten.
SpectrumValueAxis ChooseValueAxis(double largest, bool logarithmic);

// The bin under `fraction` (0 the left edge, 1 the right) of a plot of `bins` bins from 0 Hz
// at the left to the highest at the right.
std::size_t BinAtFraction(double fraction, std::size_t bins);

}  // namespace tarvik::trace
