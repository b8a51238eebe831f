#pragma once

namespace tarvik::spectrum {

// The velocity's frequency band. At 125 reports a second the usable band ends near 125 / 2.56 Hz,
// so it never reaches beyond 48 Hz.
inline constexpr double kHighestVelocityHz = 48.0;

struct VibrationBand {
    double lowHz = 2.0;
    double highHz = kHighestVelocityHz;
    friend bool operator==(const VibrationBand&, const VibrationBand&) = default;
};

// 0 < lowHz < highHz <= kHighestVelocityHz.
constexpr bool IsVibrationBand(const VibrationBand& band) {
    return band.lowHz > 0 && band.lowHz < band.highHz && band.highHz <= kHighestVelocityHz;
}

}  // namespace tarvik::spectrum
