/*
 * Averages the power of overlapping windowed segments into amplitude and density spectra. Add
 * collects reports in segment_; once it is full, AnalyseSegment adds each axis's power to power_,
 * and the later half stays as the start of the next segment. Result scales those sums without
 * changing them, so it can be asked for at any point. The Analyse functions at the end run a whole
 * analysis: restart, one report after another, then the result.
 */
#include "spectrum/welch_spectrum.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "spectrum/segment_length.h"

namespace tarvik::spectrum {

namespace {

// The periodic Hann window: a sine on a bin then leaks into its two neighbours only.
std::vector<float> HannWindow(std::size_t length) {
    std::vector<float> window(length);
    for (std::size_t n = 0; n < length; ++n) {
        const double phase =
            2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(length);
        window[n] = static_cast<float>(0.5 - 0.5 * std::cos(phase));
    }
    return window;
}

std::uint16_t Count(const report_log::Report& report, std::size_t axis) {
    return axis == 0 ? report.x : axis == 1 ? report.y : report.z;
}

}  // namespace

WelchSpectrum::WelchSpectrum(std::size_t segmentLength)
    : length_(segmentLength),
      fft_(segmentLength),
      window_(HannWindow(segmentLength)),
      segment_(segmentLength),
      windowed_(segmentLength) {
    assert(IsSegmentLength(segmentLength));
    // Summed from the rounded float window that is really applied, so the scaling in Result()
    // matches it. For 1024 reports the sums come to about 512 and 384.
    for (const float w : window_) {
        windowSum_ += w;
        windowSumOfSquares_ += static_cast<double>(w) * w;
    }
    for (std::vector<double>& power : power_) {
        // One sum per bin from 0 Hz to half the report rate, both included: 513 for 1024 reports.
        power.assign(length_ / 2 + 1, 0.0);
    }
}

void WelchSpectrum::Restart() {
    filled_ = 0;
    segments_ = 0;
    for (std::vector<double>& power : power_) {
        std::fill(power.begin(), power.end(), 0.0);
    }
}

void WelchSpectrum::Add(const report_log::Report& report) {
    segment_[filled_++] = report;
    // A segment still being filled counts for nothing: Result() leaves it out, and EndBlock() or
    // Restart() drops it.
    if (filled_ < length_) {
        return;
    }
    AnalyseSegment();
    // Half the segment overlaps the next one.
    const std::size_t half = length_ / 2;
    // Within a block of 1024-report segments, the first is analysed at report 1024 and the next
    // ones at 1536 and 2048.
    std::copy(segment_.begin() + static_cast<std::ptrdiff_t>(half), segment_.end(),
              segment_.begin());
    filled_ = half;
}

void WelchSpectrum::AnalyseSegment() {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        double sum = 0;
        for (const report_log::Report& report : segment_) {
            sum += Count(report, axis);
        }
        const double mean = sum / static_cast<double>(length_);
        for (std::size_t n = 0; n < length_; ++n) {
            // The mean is taken off in double before narrowing to float, so a small vibration on a
            // high level keeps its digits. windowed_ is refilled for each axis.
            windowed_[n] = static_cast<float>((Count(segment_[n], axis) - mean) * window_[n]);
        }
        fft_.AddPower(windowed_, power_[axis]);
    }
    ++segments_;
}

Spectrum WelchSpectrum::Result() const {
    Spectrum spectrum;
    spectrum.segmentLength = length_;
    spectrum.segments = segments_;
    spectrum.binWidthHz = kReportRateHz / static_cast<double>(length_);
    // The vectors stay empty, so Bins() is 0, and nothing is divided by zero segments.
    if (segments_ == 0) {
        return spectrum;
    }
    const std::size_t bins = length_ / 2 + 1;
    const auto segments = static_cast<double>(segments_);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        std::vector<double>& amplitude = spectrum.amplitude[axis];
        std::vector<double>& density = spectrum.density[axis];
        amplitude.resize(bins);
        density.resize(bins);
        for (std::size_t k = 0; k < bins; ++k) {
            const double power = power_[axis][k] / segments;
            // Every bin but 0 Hz and the highest stands for its negative twin as well.
            const double sides = k == 0 || k == bins - 1 ? 1.0 : 2.0;
            // A sine of 100 counts on a bin has a magnitude of 100 * 512 / 2 = 25600 with a window
            // sum of 512; doubled and divided by 512 it reads 100 again.
            amplitude[k] = sides * std::sqrt(power) / windowSum_;
            density[k] = sides * power / (kReportRateHz * windowSumOfSquares_);
        }
    }
    return spectrum;
}

void ScaleSpectrum(Spectrum& spectrum, const std::array<double, 3>& unitsPerCount) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double factor = unitsPerCount[axis];
        for (double& value : spectrum.amplitude[axis]) {
            value *= factor;
        }
        for (double& value : spectrum.density[axis]) {
            // A density is a squared quantity: with a factor of 0.5 an amplitude of 4 becomes 2,
            // but a density of 4 becomes 1.
            value *= factor * factor;
        }
    }
}

Spectrum AnalyseReports(std::span<const report_log::Report> reports, std::size_t segmentLength) {
    WelchSpectrum welch(segmentLength);
    return AnalyseReports(reports, welch);
}

Spectrum AnalyseReports(std::span<const report_log::Report> reports, WelchSpectrum& welch) {
    welch.Restart();
    for (const report_log::Report& report : reports) {
        welch.Add(report);
    }
    return welch.Result();
}

Spectrum AnalyseBlocks(std::span<const report_log::Report> reports,
                       std::span<const std::size_t> blockStarts, WelchSpectrum& welch) {
    welch.Restart();
    // Without this return, front() below would be called on an empty span, which is undefined.
    if (blockStarts.empty()) {
        return welch.Result();
    }
    std::size_t nextStart = 0;
    // With starts 3 and 10 and 20 reports, reports 0 to 2 are skipped and the blocks are 3 to 9
    // and 10 to 19.
    for (std::size_t index = blockStarts.front(); index < reports.size(); ++index) {
        // Only the next start is compared, so the starts must rise strictly: after a repeated one,
        // no later start would be matched.
        const bool blockStart = nextStart < blockStarts.size() && blockStarts[nextStart] == index;
        if (blockStart) {
            ++nextStart;
        }
        AddInBlock(welch, reports[index], blockStart);
    }
    return welch.Result();
}

}  // namespace tarvik::spectrum
