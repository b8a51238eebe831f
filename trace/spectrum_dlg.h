#pragma once

#include <QTimer>
#include <cstddef>
#include <optional>
#include <vector>

#include "report_log/report.h"
#include "spectrum/welch_spectrum.h"
#include "trace/tool_window.h"
#include "ui/prompts.h"

class QComboBox;
class QPushButton;
class QShowEvent;

namespace tarvik::trace {

class ReportStore;
class SpectrumPlot;

// The "Spectrum" tool window: the vibration spectrum of a span of the store's reports. While
// measuring it follows the newest reports four times a second; while stopped it analyses the
// span that ends at the newest report the view shows. It copies the span on the UI thread, as
// the view does, and analyses only while shown. "Save as CSV..." saves what it shows. Controls
// carry their identifiers as object names.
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
    static constexpr int kFollowPeriodMs = 250;

    // Made hidden. The store and the prompts must outlive the window.
    CSpectrumDlg(const ReportStore& store, ui::Prompts& prompts, QWidget* parent);

    void SetMeasuring(bool measuring);
    // While stopped: the newest report the view shows.
    void ShowSpanEndingAt(std::size_t newestIndex);
    // The store was replaced or cleared.
    void StoreChanged();

    const spectrum::Spectrum& Shown() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void CreateControls();
    void Restale();
    void AnalyseIfShown();

    const ReportStore& store_;
    ui::Prompts& prompts_;
    SpectrumPlot* plot_ = nullptr;
    QPushButton* saveCsv_ = nullptr;
    QComboBox* segmentBox_ = nullptr;
    QComboBox* spanBox_ = nullptr;
    QTimer followTimer_;
    std::vector<report_log::Report> copied_;
    // Kept between updates: making one works out its window and transform anew.
    std::optional<spectrum::WelchSpectrum> welch_;
    std::size_t newest_ = report_log::kReportStoreSize - 1;
    bool measuring_ = false;
    bool stale_ = true;  // what is shown is not the current span's spectrum
};

}  // namespace tarvik::trace
