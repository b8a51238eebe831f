#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace tarvik::spectrum {

// The squared magnitudes of the discrete Fourier transform of real input, by the kept FFT
// library in single precision. Made once per length; Power() allocates nothing.
class RealFft {
  public:
    // `length` is even.
    explicit RealFft(std::size_t length);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    std::size_t Length() const { return length_; }

    // Adds |X_k|^2 of `input` (Length() values) to `power` (Length() / 2 + 1 bins, 0 Hz first).
    void AddPower(std::span<const float> input, std::span<double> power);

  private:
    struct Plan;
    std::size_t length_;
    std::unique_ptr<Plan> plan_;
};

}  // namespace tarvik::spectrum
