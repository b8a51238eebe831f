/*
 * Chooses the value axis for the largest amplitude and maps values to fractions of its height.
 * FractionOf and FractionsOf share one calculation, so single values and whole curves land alike.
 * BinAtFraction goes the other way along the horizontal axis, from a place in the plot to a bin.
 */
#include "trace/core/spectrum_scale.h"

#include <algorithm>
#include <cmath>

namespace tarvik::trace {

namespace {

// From the bottom to the top: in decades on a logarithmic axis.
double Reach(const SpectrumValueAxis& axis) {
    return axis.logarithmic ? std::log10(axis.top / axis.bottom) : axis.top - axis.bottom;
}

double Fraction(const SpectrumValueAxis& axis, double reach, double value) {
    double fraction = 0;
    if (axis.logarithmic) {
        // Zero and negative values have no logarithm and stand at the bottom.
        fraction = value <= 0 ? 0.0 : std::log10(value / axis.bottom) / reach;
    } else {
        fraction = (value - axis.bottom) / reach;
    }
    return std::clamp(fraction, 0.0, 1.0);
}

}  // namespace

double SpectrumValueAxis::FractionOf(double value) const {
    return Fraction(*this, Reach(*this), value);
}

void SpectrumValueAxis::FractionsOf(std::span<const double> values,
                                    std::span<double> fractions) const {
    const double reach = Reach(*this);
    for (std::size_t i = 0; i < values.size(); ++i) {
        fractions[i] = Fraction(*this, reach, values[i]);
    }
}

std::vector<double> SpectrumValueAxis::GridValues() const {
    std::vector<double> values;
    if (logarithmic) {
        // The tolerance keeps the lowest mark when repeated division lands just under bottom. A
        // top of 100 over five decades gives six marks, from 100 down to 0.001.
        for (double value = top; value >= bottom * 0.999; value /= 10) {
            values.push_back(value);
        }
    } else {
        for (int step = 0; step <= 5; ++step) {
            values.push_back(bottom + (top - bottom) * step / 5);
        }
    }
    return values;
}

SpectrumValueAxis ChooseValueAxis(double largest, bool logarithmic) {
    // Nothing measured yet still gets a scale of one count.
    const double reach = largest > 0 ? largest : 1.0;
    // The power of ten at or below the value: 370 gives 100.
    const double decade = std::pow(10.0, std::floor(std::log10(reach)));
    if (logarithmic) {
        // 370 gets a top of 1000, while exactly 100 keeps 100.
        const double top = reach > decade ? decade * 10 : decade;
        return {top / std::pow(10.0, kSpectrumDecades), top, true};
    }
    // Used when no step suffices: 370 stops at 500, but 730 passes all three and gets 1000.
    double top = decade * 10;
    for (const double step : {1.0, 2.0, 5.0}) {
        if (reach <= decade * step) {
            top = decade * step;
            break;
        }
    }
    return {0, top, false};
}

std::size_t BinAtFraction(double fraction, std::size_t bins) {
    // Without this, bins - 1 would wrap around to a huge number.
    if (bins == 0) {
        return 0;
    }
    // The first and last bins sit on the edges, so 513 bins span 512 intervals and fraction 0.5
    // gives bin 256.
    const double bin = std::round(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(bins - 1));
    return static_cast<std::size_t>(bin);
}

}  // namespace tarvik::trace
