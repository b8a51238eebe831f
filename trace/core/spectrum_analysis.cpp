/*
 * Analyses copied reports into spectrum, peaks and figures in raw counts, and rescales a finished
 * analysis into another unit. SpectrumWorker runs AnalyseSpan on its own thread, fed through a
 * single slot: Post overwrites pending_ under the mutex, and Run empties it and computes without
 * the lock. Posting therefore never waits for an analysis to finish.
 */
#include "trace/core/spectrum_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "spectrum/report_figures.h"
#include "spectrum/segment_length.h"

namespace tarvik::trace {

// `copied` must hold at least blocks.count reports; anything after those is ignored.
SpectrumAnalysis AnalyseSpan(std::span<const report_log::Report> copied, const CopiedBlocks& blocks,
                             std::size_t spanReports, spectrum::WelchSpectrum& welch) {
    SpectrumAnalysis analysis;
    analysis.spectrum =
        spectrum::AnalyseBlocks(copied.first(blocks.count), blocks.blockStarts, welch);
    analysis.spanReports = spanReports;
    analysis.realReports = blocks.RealCount();
    analysis.figures = spectrum::FiguresOfReports(
        copied.subspan(blocks.firstReal, blocks.count - blocks.firstReal));
    const spectrum::Spectrum& result = analysis.spectrum;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::vector<double>& values = result.amplitude[axis];
        // The check keeps begin() + 1 within the vector and the searched range non-empty;
        // otherwise largest stays 0.
        if (values.size() > 1) {
            // Above the first bin, as the peaks are.
            analysis.largest[axis] = *std::max_element(values.begin() + 1, values.end());
        }
        if (const std::optional<spectrum::Peak> peak = spectrum::StrongestPeak(values)) {
            analysis.peaks[axis] = SpectrumAnalysis::AxisPeak{
                *peak, spectrum::ToneAtPeak(values, *peak, result.binWidthHz)};
        }
    }
    return analysis;
}

// The figures are copied unscaled and remain in raw counts.
SpectrumAnalysis ScaledAnalysis(const SpectrumAnalysis& analysis,
                                const std::array<double, 3>& unitsPerCount) {
    SpectrumAnalysis scaled = analysis;
    spectrum::ScaleSpectrum(scaled.spectrum, unitsPerCount);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double factor = unitsPerCount[axis];
        scaled.largest[axis] *= factor;
        if (std::optional<SpectrumAnalysis::AxisPeak>& peak = scaled.peaks[axis]) {
            peak->peak.value *= factor;
            peak->tone.amplitude *= factor;
        }
    }
    return scaled;
}

namespace {

std::string Seconds(std::size_t reports) {
    const double seconds = static_cast<double>(reports) / spectrum::kReportRateHz;
    // 10000 reports at 125 a second give "80 s", and 2048 give 16.384 and so "16.4 s". Rounding to
    // tenths before the test makes 79.96 read "80 s", not "80.0 s".
    char text[32];
    // Whole seconds as such, others to a tenth.
    const double tenths = std::round(seconds * 10);
    if (std::fmod(tenths, 10) == 0) {
        std::snprintf(text, sizeof text, "%.0f s", tenths / 10);
    } else {
        std::snprintf(text, sizeof text, "%.1f s", tenths / 10);
    }
    return text;
}

}  // namespace

std::string CoverageText(const SpectrumAnalysis& analysis) {
    return Seconds(analysis.realReports) + " of " + Seconds(analysis.spanReports);
}

SpectrumWorker::SpectrumWorker(Done done) : done_(std::move(done)), thread_([this] { Run(); }) {}

// The flag is set under the mutex so that Run cannot miss it between testing its condition and
// falling asleep. A request still pending is dropped, because Run tests stopping_ first.
SpectrumWorker::~SpectrumWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SpectrumWorker::Post(Request request) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(request);  // an older one not yet begun is dropped
    }
    wake_.notify_one();
}

void SpectrumWorker::Run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_) {
                return;
            }
            request = std::move(*pending_);
            // A moved-from optional still counts as filled; without the reset the loop would run
            // again on the emptied request.
            pending_.reset();
        }
        // The analyser is rebuilt only when the segment length changes.
        if (!welch_ || welch_->SegmentLength() != request.segmentLength) {
            welch_.emplace(request.segmentLength);
        }
        // Called without the lock, so the callback may itself call Post.
        done_(request.number, std::make_shared<const SpectrumAnalysis>(AnalyseSpan(
                                  request.reports, request.blocks, request.spanReports, *welch_)));
    }
}

}  // namespace tarvik::trace
