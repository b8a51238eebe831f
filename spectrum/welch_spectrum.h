#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "report_log/report.h"
#include "spectrum/real_fft.h"

namespace tarvik::spectrum {

// The spectra of the three axes, one value per frequency bin from 0 Hz up to half the report
// rate. Empty when no segment was analysed.
struct Spectrum {
    std::size_t segmentLength = 0;
    std::size_t segments = 0;  // how many were averaged
    double binWidthHz = 0;
    // Counts: a sine of amplitude A counts whose frequency lies on a bin reads A there.
    std::array<std::vector<double>, 3> amplitude;
    // One-sided power spectral density in counts² per Hz: its sum times the bin width is the
    // signal's variance.
    std::array<std::vector<double>, 3> density;

    std::size_t Bins() const { return amplitude[0].size(); }
    double FrequencyOf(std::size_t bin) const { return static_cast<double>(bin) * binWidthHz; }
};

// Each axis's spectrum in another unit, one count of the axis being `unitsPerCount` of it:
// amplitudes in the unit, densities in its square per Hz.
void ScaleSpectrum(Spectrum& spectrum, const std::array<double, 3>& unitsPerCount);

// Welch's method over reports given one at a time: segments of a fixed length overlapping by
// half, each with its mean removed and a Hann window applied, their power averaged. A segment
// never spans the end of a block, so the gap between two measurements is never analysed.
// Memory is one segment of reports, whatever the length of the input.
class WelchSpectrum {
  public:
    // `segmentLength` is IsSegmentLength().
    explicit WelchSpectrum(std::size_t segmentLength);

    std::size_t SegmentLength() const { return length_; }

    // Forgets the reports given so far; the window and the transform stay, so one analyser serves
    // many analyses of its segment length without working them out again.
    void Restart();
    void Add(const report_log::Report& report);
    // The reports given so far end a block; the next one starts another.
    void EndBlock() { filled_ = 0; }

    std::size_t Segments() const { return segments_; }
    // The average of the segments so far.
    Spectrum Result() const;

  private:
    void AnalyseSegment();

    const std::size_t length_;
    RealFft fft_;
    std::vector<float> window_;
    double windowSum_ = 0;
    double windowSumOfSquares_ = 0;
    std::vector<report_log::Report> segment_;
    std::size_t filled_ = 0;
    std::vector<float> windowed_;
    std::array<std::vector<double>, 3> power_;  // summed over the segments
    std::size_t segments_ = 0;
};

// The spectrum of consecutive reports, one block.
Spectrum AnalyseReports(std::span<const report_log::Report> reports, std::size_t segmentLength);
// The same by `welch`, restarted first.
Spectrum AnalyseReports(std::span<const report_log::Report> reports, WelchSpectrum& welch);

// Hands `welch` one report of a log or a store: `blockStart` ends the block before it. The one
// rule of every analysis of blocks (tarvik spectrum, Quavern's Spectrum window), so both give the
// same spectrum for the same reports.
inline void AddInBlock(WelchSpectrum& welch, const report_log::Report& report, bool blockStart) {
    if (blockStart) {
        welch.EndBlock();
    }
    welch.Add(report);
}

// The spectrum of the reports from blockStarts.front() on, by `welch` restarted first, each
// block (from one start, ascending positions in `reports`, to the next) analysed on its own, as
// AnalyseReportLog does for a log's blocks. The reports before the first start are not analysed;
// without starts nothing is.
Spectrum AnalyseBlocks(std::span<const report_log::Report> reports,
                       std::span<const std::size_t> blockStarts, WelchSpectrum& welch);

}  // namespace tarvik::spectrum
