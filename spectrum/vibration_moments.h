#pragma once

#include <cstddef>
#include <optional>

namespace tarvik::spectrum {

// The vibration figures of one axis over a span, in the unit of the values given.
struct VibrationFigures {
    double mean = 0;
    double rms = 0;   // about the mean
    double peak = 0;  // the largest distance from the mean
    // Peak over RMS, and the fourth central moment over the squared variance (3 for Gaussian
    // noise, 1.5 for a sine); none for a span whose values are all alike.
    std::optional<double> crestFactor;
    std::optional<double> kurtosis;
};

// The moments of one axis's values given one at a time, in one pass and constant memory. The
// central moments are updated around the running mean, so values far from zero (raw counts
// around 8192) lose no precision to the squares of large numbers.
class VibrationMoments {
  public:
    void Add(double value);

    std::size_t Count() const { return count_; }
    // None before the first value.
    std::optional<VibrationFigures> Figures() const;

  private:
    std::size_t count_ = 0;
    // The plain sum gives the mean shown: exact for whole counts, so a signal balanced around
    // its level shows that level exactly, without the running mean's last-digit drift.
    double sum_ = 0;
    double mean_ = 0;
    double m2_ = 0;  // sums of the 2nd, 3rd and 4th powers of the distances from the mean
    double m3_ = 0;
    double m4_ = 0;
    double min_ = 0;
    double max_ = 0;
};

}  // namespace tarvik::spectrum
