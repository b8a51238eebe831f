/*
 * Keeps running sums of the central moments as values arrive and turns them into mean, RMS, peak,
 * crest factor and kurtosis on request, without changing the sums.
 */
#include "spectrum/vibration_moments.h"

#include <algorithm>
#include <cmath>

namespace tarvik::spectrum {

void VibrationMoments::Add(double value) {
    if (count_ == 0) {
        min_ = max_ = value;
    } else {
        min_ = std::min(min_, value);
        max_ = std::max(max_, value);
    }
    sum_ += value;
    // Welford's update, carried to the 4th moment as Pébay gives it.
    const auto before = static_cast<double>(count_);
    const auto n = static_cast<double>(++count_);
    const double delta = value - mean_;
    const double deltaN = delta / n;
    const double deltaN2 = deltaN * deltaN;
    const double term = delta * deltaN * before;
    mean_ += deltaN;
    // The fourth sum reads m3_ and m2_, and the third reads m2_, as they were before this value,
    // so the order must stay fourth, third, second. For 1 then 3: delta 2, deltaN 1, term 2, so
    // m2_ and m4_ both become 2.
    m4_ += term * deltaN2 * (n * n - 3 * n + 3) + 6 * deltaN2 * m2_ - 4 * deltaN * m3_;
    m3_ += term * deltaN * (n - 2) - 3 * deltaN * m2_;
    m2_ += term;
}

std::optional<VibrationFigures> VibrationMoments::Figures() const {
    if (count_ == 0) {
        return std::nullopt;
    }
    const auto n = static_cast<double>(count_);
    VibrationFigures figures;
    figures.mean = sum_ / n;
    figures.rms = std::sqrt(m2_ / n);
    figures.peak = std::max(max_ - figures.mean, figures.mean - min_);
    // Both ratios divide by the spread, which is zero for values all alike.
    if (m2_ > 0) {
        figures.crestFactor = figures.peak / figures.rms;
        figures.kurtosis = n * m4_ / (m2_ * m2_);
    }
    return figures;
}

}  // namespace tarvik::spectrum
