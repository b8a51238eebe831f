#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "report_log/report.h"
#include "spectrum/spectrum_peak.h"
#include "spectrum/vibration_moments.h"
#include "spectrum/welch_spectrum.h"
#include "trace/core/report_store.h"

namespace tarvik::trace {

// What the Spectrum window shows, worked out once per analysis: the spectrum, each axis's peak,
// the largest values the scale needs and how much of the span was real reports. Its plot only
// draws it, and "Save as CSV..." saves its spectrum.
struct SpectrumAnalysis {
    struct AxisPeak {
        spectrum::Peak peak;
        spectrum::Tone tone;
    };

    spectrum::Spectrum spectrum;
    std::array<std::optional<AxisPeak>, 3> peaks;  // none where StrongestPeak finds none
    std::array<double, 3> largest{};  // each axis's largest amplitude above the first bin
    // Each axis's figures over the real reports, in raw counts; none without reports.
    std::array<std::optional<spectrum::VibrationFigures>, 3> figures;
    std::size_t spanReports = 0;  // the span chosen
    std::size_t realReports = 0;  // the real reports in it, all of them analysed

    // Less than the span was measured (filler, the store's start): the result reads low.
    bool Partial() const { return realReports < spanReports; }
};

// The spectrum of the real reports among `copied` (CopyBlocks of a span of `spanReports`), each
// block on its own by AnalyseBlocks, with its peaks.
SpectrumAnalysis AnalyseSpan(std::span<const report_log::Report> copied, const CopiedBlocks& blocks,
                             std::size_t spanReports, spectrum::WelchSpectrum& welch);

// The same analysis with each axis's values multiplied by its `unitsPerCount`: amplitudes and
// peaks in another unit, densities in its square.
SpectrumAnalysis ScaledAnalysis(const SpectrumAnalysis& analysis,
                                const std::array<double, 3>& unitsPerCount);

// "32 s of 80 s": the real reports analysed and the span, in seconds at 125 reports a second.
std::string CoverageText(const SpectrumAnalysis& analysis);

// One thread that analyses copied spans off the UI thread, the newest request only: a request
// not yet begun when another comes is dropped. `done` is called on that thread with the
// request's number and its result; the caller hands it to its own thread and drops a result
// whose number is not its newest request's. The destructor waits for an analysis under way.
class SpectrumWorker {
  public:
    struct Request {
        std::uint64_t number = 0;
        std::vector<report_log::Report> reports;
        CopiedBlocks blocks;
        std::size_t segmentLength = 0;
        std::size_t spanReports = 0;
    };
    using Done = std::function<void(std::uint64_t number, std::shared_ptr<const SpectrumAnalysis>)>;

    explicit SpectrumWorker(Done done);
    ~SpectrumWorker();
    SpectrumWorker(const SpectrumWorker&) = delete;
    SpectrumWorker& operator=(const SpectrumWorker&) = delete;

    void Post(Request request);

  private:
    void Run();

    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;  // guarded by mutex_
    bool stopping_ = false;           // guarded by mutex_
    // Kept between requests, on the worker thread only.
    std::optional<spectrum::WelchSpectrum> welch_;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace tarvik::trace
