#pragma once

#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "report_log/report_log_indexing.h"
#include "report_log/report_log_reader.h"
#include "trace/core/measurement_scale.h"
#include "trace/core/report_store.h"
#include "trace/tool_window.h"

class QShowEvent;

namespace tarvik::trace {

class OverviewPlot;
class UnitChoice;

// The "Overview" tool window: the whole of the report log that is open, or of the record file
// being written, as a min/max envelope per axis with its blocks and a time axis, and the span
// the store holds shaded; without a file, the store's reports. Once shown, the log is indexed on
// a worker thread (the index cached beside the log, see report_log_index_cache.h) with the progress
// in the window; a record file is followed while measuring by indexing only what was added. The
// wheel zooms, a drag pans, a click asks the view for the span of up to 100,000 reports that
// ends there (SpanWanted).
class COverviewDlg final : public ToolWindow {
    Q_OBJECT

  public:
    static constexpr int kTemplateId = 314;
    static constexpr int kPlotId = 1026;
    // How often a followed record file or the store is looked at again while measuring.
    static constexpr int kFollowPeriodMs = 1000;

    // Made hidden, showing the store, which must outlive the window.
    COverviewDlg(const ReportStore& store, QWidget* parent);
    // Stops indexing under way.
    ~COverviewDlg() override;

    // Shows the log at `path`: `recordFile` for the file this program writes, which is
    // followed while measuring and never cached.
    void ShowLog(const std::filesystem::path& path, bool recordFile);
    void ShowStore();
    void SetMeasuring(bool measuring);
    // The store now holds reports [first, first + count) of the shown log.
    void SetHeldSpan(std::uint64_t first, std::uint64_t count);
    // A click asked for a span while measuring.
    void TellLoadRefused();
    // Labels the bands with their ranges in the units' choice, and follows it. The units must
    // outlive the window.
    void SetUnits(const UnitChoice& units);

    // Reads reports [first, first + count) of the shown log as Open would read a file of them.
    // A log that changed since it was indexed fails, and is indexed again.
    report_log::ReportLogReading ReadSpan(std::uint64_t first, std::uint64_t count);
    // The shown log; none while the store is shown.
    const std::optional<std::filesystem::path>& LogPath() const { return path_; }
    // The scale of the shown log's reports, from its header, read once when it is shown.
    const MeasurementScale& LogScale() const { return logScale_; }

    // The shown log's index; none while indexing or without a log.
    const report_log::IndexedLog* Log() const { return log_.get(); }
    bool Indexing() const { return worker_.joinable() && indexing_; }
    OverviewPlot& Plot() const { return *plot_; }

  Q_SIGNALS:
    // A click on the log's report `last`: the view loads the span that ends there.
    void SpanWanted(std::uint64_t last);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void StopIndexing();
    void StartIndexing();
    void FinishIndexing(std::uint64_t generation, std::shared_ptr<report_log::IndexedLog> log,
                        std::error_code error);
    void ShowIndexedLog();
    void Follow();
    void ShowStoreReports();
    void LabelBands();

    const ReportStore& store_;
    OverviewPlot* plot_;
    std::optional<std::filesystem::path> path_;  // none: the store is shown
    bool recordFile_ = false;
    MeasurementScale logScale_;  // the shown log's
    const UnitChoice* units_ = nullptr;
    std::shared_ptr<report_log::IndexedLog> log_;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> held_;
    std::uint64_t generation_ = 0;  // which request the worker's result answers
    bool indexing_ = false;
    QTimer followTimer_;
    std::jthread worker_;  // last: stopped and joined first
};

}  // namespace tarvik::trace
