#include "sim/lively_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvik::sim {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A well-mixed 64-bit value of one input (splitmix64 finaliser).
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::int16_t ToCount(double g) {
    const double count = std::round(g * LivelyMotion::kCountsPerG);
    return static_cast<std::int16_t>(std::clamp(count, -8191.0, 8191.0));
}

}  // namespace

double UniformNoise(std::uint64_t seed, std::int64_t millisecond, int axis) {
    const std::uint64_t bits =
        Mix(seed ^ Mix(static_cast<std::uint64_t>(millisecond) * 3 + static_cast<unsigned>(axis)));
    return static_cast<double>(bits >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

LivelyMotion::LivelyMotion(std::uint64_t seed)
    : seed_(Mix(seed)), phase_(static_cast<double>(Mix(seed) % 6283) / 1000.0) {}

AccelSample LivelyMotion::At(std::chrono::nanoseconds sinceStart) const {
    const double t = std::chrono::duration<double>(sinceStart).count();
    // Gravity turns once around the y axis every 20 s while tipping towards y and back
    // every 33 s, so each axis in turn sees the whole of it.
    const double around = kTwoPi * t / 20.0 + phase_;
    const double tip = 1.2 * std::sin(kTwoPi * t / 33.0 + phase_);
    double g[3] = {std::cos(tip) * std::sin(around), std::sin(tip),
                   std::cos(tip) * std::cos(around)};
    // A motor's hum and some sensor noise.
    const double hum = kTwoPi * 6.5 * t + phase_;
    const double vibration[3] = {0.03 * std::sin(hum), 0.015 * std::sin(1.7 * hum),
                                 0.02 * std::cos(hum)};
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart);
    for (int axis = 0; axis < 3; ++axis) {
        g[axis] += vibration[axis] + 0.006 * UniformNoise(seed_, millisecond.count(), axis);
    }
    return AccelSample{ToCount(g[0]), ToCount(g[1]), ToCount(g[2])};
}

}  // namespace tarvik::sim
