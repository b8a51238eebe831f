#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/device_services.h"
#include "report_log/report.h"
#include "sensor/discovery.h"
#include "system/periodic_tick.h"
#include "trace/command_states.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"
#include "trace/core/report_store.h"
#include "trace/core/zero_points.h"
#include "trace/display/second_mark_labels.h"
#include "trace/display/trace_view_state.h"
#include "trace/repaint_clock.h"
#include "trace/unit_choice.h"
#include "ui/prompts.h"

namespace tarvik::trace {

class CDetailDlg;
class COverviewDlg;
class CSpectrumDlg;
class CToolsDlg;
class ViewHost;

// The view of the main window: holds the chosen sensor's connection, the report store, the live
// record file and the measurement, and handles the commands that act on them. Draws the traces
// on its surface and copies that to the screen; the mouse scrolls back and sets the cursor line.
// Owns the four tool windows.
//
// Threads: the tick runs the measurement session on a thread of its own; everything it has for
// the windows (repaints, min/max changes, a stop, a record failure) reaches the UI thread queued,
// and no window method runs on the tick thread.
class CQuavern10View final : public QWidget {
    Q_OBJECT

  public:
    // The services, the prompts and the host must outlive the view; the host is usually the
    // parent, the main window.
    CQuavern10View(platform::DeviceServices& services, ui::Prompts& prompts, ViewHost& host,
                   QWidget* parent);
    // Stops a running tick before the store and the file go.
    ~CQuavern10View() override;

    const CommandStates& States() const { return states_; }
    bool IsMeasuring() const { return measuring_.load(); }
    const ReportStore& Store() const { return store_; }
    const ZeroPoints& Zero() const { return zero_; }
    const TraceViewState& ViewState() const { return viewState_; }
    // What the last drawing pass drew, the whole surface.
    const QImage& Surface() const { return surface_; }
    CToolsDlg& ToolsDialog() const { return *tools_; }
    CDetailDlg& DetailDialog() const { return *detail_; }
    CSpectrumDlg& SpectrumDialog() const { return *spectrum_; }
    COverviewDlg& OverviewDialog() const { return *overview_; }
    // The unit the shown values are in, and the scales of the store and of the last run.
    UnitChoice& Units() { return units_; }

    // Command handlers. An index is the position of the box entry the user picked.
    void OnSetDevice(int index);
    void OnSetRange(int index);
    void OnSetBandwidth(int index);
    void OnStartStop();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnRecordFile();
    void OnAppAbout();
    void OnShowSettings();
    void OnShowDetails();
    void OnShowSpectrum();
    void OnShowOverview();
    void OnScreenshot();
    // The Overview's click: puts the span of up to 100,000 reports of its log that ends at
    // report `last` in the store, as Open would a file of just them; refused while measuring.
    void LoadLogSpan(std::uint64_t last);

    // Told when a change of the attached sensors drops the chosen sensor, or lists it again;
    // the next tick reads it, and Start refuses while it is gone.
    void SetSensorGone(bool gone);

    // Opens a report log as Open does once the file is chosen.
    void OpenReportLog(const std::filesystem::path& path);
    // Ends a running measurement as Stop does; for the end of the program.
    void StopMeasuring();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void StartMeasuring();
    void SampleTick(unsigned run, unsigned minMaxResets);
    void OnSensorLost(unsigned run);
    void OnRecordFailure(std::error_code error);
    report_log::ReportLogHeader CurrentHeader() const;
    void Apply(ViewEvent event);
    void DrawPass();
    // While stopped, tells the Spectrum window the newest report the view shows; called where
    // that changes, never from a paint.
    void AnnounceShownSpan();
    void ShowReadOut(std::int32_t x);
    // The panes' texts of the report last read out, in the chosen unit.
    void ShowReadOutValues();
    // The left button went up or the pointer left: the drag and its cursor end.
    void EndDrag();

    platform::DeviceServices& services_;
    ui::Prompts& prompts_;
    ViewHost& host_;
    CommandStates states_;

    std::uint16_t modelId_ = 0;  // the chosen sensor's product identifier
    QString serial_;
    DeviceConnection connection_;  // slot 0 the stream interface, slot 1 the command interface
    ZeroPoints zero_;

    ReportStore store_;
    LiveRecordFile liveFile_;
    MeasurementSession session_{&store_, liveFile_};
    system::PeriodicTick tick_;
    std::atomic<bool> measuring_{false};
    unsigned run_ = 0;  // which Start the running tick belongs to

    UnitChoice units_;
    std::optional<report_log::Report> readOut_;  // the report the panes show

    CToolsDlg* tools_;  // child windows, made hidden with the view
    CDetailDlg* detail_;
    CSpectrumDlg* spectrum_;
    COverviewDlg* overview_;

    RepaintClock repaintClock_{*this};
    TraceViewState viewState_;
    QImage surface_;
    SecondMarkLabels labels_;
    std::vector<report_log::Report> walked_;  // the store's copy of the reports a pass walks
};

}  // namespace tarvik::trace
