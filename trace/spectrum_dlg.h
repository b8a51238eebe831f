#pragma once

#include <QTimer>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "report_log/report.h"
#include "sensor/acceleration_unit.h"
#include "spectrum/welch_spectrum.h"
#include "trace/core/report_store.h"
#include "trace/core/spectrum_analysis.h"
#include "trace/tool_window.h"
#include "ui/prompts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;

namespace tarvik::trace {

class SpectrumPlot;
class UnitChoice;

// The "Spectrum" tool window: the vibration spectrum of the real reports in a span of the
// store, each measurement block on its own (the neutral filler of a fresh store is skipped, and
// no segment spans a Stop and Start, lost reports or the blocks of an opened log), as
// `tarvik spectrum` analyses a log. While measuring it follows the newest reports four times a
// second; while stopped it analyses the span that ends at the newest report the view shows, as
// the view announces it. Requests are coalesced by a single-shot timer and served only while
// shown: the span is copied on the UI thread, as the view does, and analysed there up to
// kLargestSpanOnUiThread reports, beyond that on a worker thread whose result comes back queued
// (a result of an older request is dropped). The result, peaks included, is the window's state
// (Analysis()); the plot only draws it, and "Save as CSV..." saves it. Under the plot it tells
// how much of the span it analysed, and marks the result partial until the span is full of real
// reports. Controls carry their identifiers as object names.
class CSpectrumDlg final : public ToolWindow {
    Q_OBJECT

  public:
    static constexpr int kTemplateId = 313;
    static constexpr int kSegmentBoxId = 1016;
    static constexpr int kSpanBoxId = 1017;
    static constexpr int kShowXId = 1018;  // 1019 and 1020 for Y and Z
    static constexpr int kLogarithmicId = 1021;
    static constexpr int kReadOutId = 1022;
    static constexpr int kSaveCsvId = 1024;
    static constexpr int kCoverageId = 1025;
    static constexpr int kFiguresId = 1026;
    static constexpr int kAliasingId = 1027;
    static constexpr int kFollowPeriodMs = 250;
    // Requests within this time make one analysis.
    static constexpr int kCoalesceMs = 30;
    // Longer spans are analysed off the UI thread.
    static constexpr std::size_t kLargestSpanOnUiThread = 10000;

    // Made hidden. The store and the prompts must outlive the window.
    CSpectrumDlg(const ReportStore& store, ui::Prompts& prompts, QWidget* parent);
    // Waits for an analysis under way on the worker thread.
    ~CSpectrumDlg() override;

    void SetMeasuring(bool measuring);
    // While stopped: the newest report the view shows, announced where it changes.
    void ShowSpanEndingAt(std::size_t newestIndex);
    // The store was replaced or cleared.
    void StoreChanged();
    // Shows the values in the units' choice for the store's scale, and follows it. The units
    // must outlive the window.
    void SetUnits(const UnitChoice& units);

    // What the window shows; never null.
    const SpectrumAnalysis& Analysis() const { return *analysis_; }
    const spectrum::Spectrum& Shown() const { return analysis_->spectrum; }
    // Serves a request at once instead of at the coalescing timer (a large span still goes to
    // the worker); for benchmarks and tests.
    void Flush();
    // A request is not served yet: stale, waiting for the timer or for the worker.
    bool Pending() const { return stale_ || presented_ != requested_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void CreateControls();
    void Restale();
    void Analyse();
    void Present(std::uint64_t number, std::shared_ptr<const SpectrumAnalysis> analysis);
    // The analysis in the chosen unit, its figures and the aliasing warning.
    void ShowInUnit();

    const ReportStore& store_;
    ui::Prompts& prompts_;
    SpectrumPlot* plot_ = nullptr;
    QPushButton* saveCsv_ = nullptr;
    QComboBox* segmentBox_ = nullptr;
    QComboBox* spanBox_ = nullptr;
    QLabel* coverage_ = nullptr;
    QLabel* aliasing_ = nullptr;
    QLabel* figures_ = nullptr;
    const UnitChoice* units_ = nullptr;
    std::array<bool, 3> shownAxes_{true, true, true};
    QTimer followTimer_;
    QTimer updateTimer_;  // single shot: coalesces the requests
    std::vector<report_log::Report> copied_;
    CopiedBlocks blocks_;
    // Kept between updates: making one works out its window and transform anew.
    std::optional<spectrum::WelchSpectrum> welch_;
    std::shared_ptr<const SpectrumAnalysis> analysis_;
    // The analysis as shown: in shownUnit_.
    std::shared_ptr<const SpectrumAnalysis> shown_;
    AccelerationUnit shownUnit_ = AccelerationUnit::Counts;
    std::uint64_t requested_ = 0;  // the newest request's number
    std::uint64_t presented_ = 0;  // the number of the one shown
    std::size_t newest_ = report_log::kReportStoreSize - 1;
    bool measuring_ = false;
    bool stale_ = true;  // no request was made for the current span yet
    std::unique_ptr<SpectrumWorker> worker_;
};

}  // namespace tarvik::trace
