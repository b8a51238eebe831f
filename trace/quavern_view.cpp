/*
 * Draws the stored reports as traces and carries out the commands that fill, save or replace them.
 * The UI thread owns the windows, while SampleTick runs on the tick thread and reaches them
 * through queued calls. measuring_ is set and cleared on starting and stopping a run, and it holds
 * back dragging, the cursor line and the loading of log spans. A command that replaces the store's
 * content must also bring the unit scale, the spectrum and the overview into line and ask for a
 * repaint.
 */
#include "trace/quavern_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <functional>

#include "report_log/report_log_reader.h"
#include "report_log/report_log_save.h"
#include "sensor/protocol.h"
#include "sensor/sensor_model.h"
#include "trace/about_dlg.h"
#include "trace/application_title.h"
#include "trace/core/acceleration_text.h"
#include "trace/core/report_log_name.h"
#include "trace/core/report_loss_text.h"
#include "trace/detail_dlg.h"
#include "trace/display/label_font.h"
#include "trace/display/trace_drawing.h"
#include "trace/display/trace_surface.h"
#include "trace/overview_dlg.h"
#include "trace/report_log_dialogs.h"
#include "trace/screenshot_command.h"
#include "trace/sensor_settings.h"
#include "trace/spectrum_dlg.h"
#include "trace/status_panes.h"
#include "trace/tools_dlg.h"
#include "trace/view_host.h"
#include "ui/open_failure_message.h"

namespace tarvik::trace {

namespace {

// Pane 0 takes messages, panes 1 to 3 the read-out's axes and pane 4 the state of recording.
constexpr int kMessagePane = 0;
constexpr int kRecordPane = 4;
constexpr int kFirstValuePane = 1;  // X, then Y and Z
// The read-out counts from the TRKPRIM centre whatever the sensor.
constexpr int kReadOutZero = report_log::kNeutralCount;

const QString kAppTitle = QString::fromLatin1(kApplicationTitle);
const QString kRecordFileCaption = QStringLiteral("Record File");

// Posts the call to the event loop of the context's thread and returns without waiting. Qt drops
// the call if the context is destroyed before it is delivered, so the context should be the object
// that the call uses.
void Queue(QObject* context, std::function<void()> call) {
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

// The key state the drag and the cursor ask for: this one button alone, without Shift or Ctrl.
bool OnlyButton(const QMouseEvent& event, Qt::MouseButton button) {
    // Comparing the whole button set, not testing one bit, makes a second held button fail the
    // check.
    return event.buttons() == button &&
           (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0;
}

}  // namespace

CQuavern10View::CQuavern10View(platform::DeviceServices& services, ui::Prompts& prompts,
                               ViewHost& host, QWidget* parent)
    : QWidget(parent),
      services_(services),
      prompts_(prompts),
      host_(host),
      tools_(new CToolsDlg(this)),
      detail_(new CDetailDlg(this)),
      spectrum_(new CSpectrumDlg(store_, prompts_, this)),
      overview_(new COverviewDlg(store_, this)),
      surface_(MakeTraceSurface()),
      labels_(MakeLabelFont()) {
    // Every pass covers the whole client area, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The grid and the labels stand on the bottom edge, which must lie on the surface; the
    // frame's largest height follows from this one.
    setMaximumSize(surface_.size());
    connect(tools_, &CToolsDlg::SettingsChanged, this, qOverload<>(&QWidget::update));
    connect(overview_, &COverviewDlg::SpanWanted, this, &CQuavern10View::LoadLogSpan);
    // The read-out is kept in raw counts, so a change of unit can rewrite the panes without
    // another click.
    connect(&units_, &UnitChoice::Changed, this, &CQuavern10View::ShowReadOutValues);
    detail_->SetUnits(units_);
    spectrum_->SetUnits(units_);
    overview_->SetUnits(units_);
}

CQuavern10View::~CQuavern10View() {
    // The tick callback captures this view, so ticking ends before the members it uses are
    // destroyed.
    tick_.Stop();
}

void CQuavern10View::paintEvent(QPaintEvent*) {
    Q_ASSERT(QThread::currentThread() == thread());
    DrawPass();
    // The view's maximum size keeps the client inside the surface.
    QPainter painter(this);
    // The source rectangle limits the copy to the client area, as the surface is usually larger
    // than the window.
    painter.drawImage(QPoint(0, 0), surface_, rect());
}

// Copies the wanted reports out of the store, then draws from that copy together with the
// settings, zero points and cursor of this moment.
void CQuavern10View::DrawPass() {
    viewState_.BeginPass();
    const StoreIndexRange range = ReportsToCopy(viewState_.Shown());
    walked_.resize(range.count);
    // CopyRange may deliver fewer reports than asked for. If 1000 are wanted and 400 come, the
    // buffer shrinks to 400, so that no leftover entries are drawn.
    walked_.resize(store_.CopyRange(range.firstIndex, walked_));
    TracePass pass;
    pass.reports = walked_;
    pass.zeroPoints = {zero_.x, zero_.y, zero_.z};
    pass.settings = tools_->Settings();
    pass.view = QSize(viewState_.Width(), viewState_.Height());
    // While measuring the pass keeps its default cursor, so no line placed earlier is handed on to
    // it.
    if (!measuring_.load()) {
        pass.cursorX = viewState_.CursorX();
    }
    DrawTracePass(surface_, pass, labels_);
}

// Tells the spectrum which report is the newest in view. Whatever moves the view or replaces the
// reports calls this; during a run it does nothing, and StopMeasuring catches up.
void CQuavern10View::AnnounceShownSpan() {
    if (!measuring_.load()) {
        // A negative index is raised to 0 first, since casting it to an unsigned type would give a
        // huge one.
        spectrum_->ShowSpanEndingAt(
            static_cast<std::size_t>(std::max(0, viewState_.NewestAtNextPass())));
    }
}

void CQuavern10View::resizeEvent(QResizeEvent* event) {
    viewState_.Resize(width(), height());
    // A height of 0 is not passed on to the settings window, which keeps following the last real
    // height.
    if (height() != 0) {
        tools_->FollowViewHeight(height());
    }
    AnnounceShownSpan();
    update();
    QWidget::resizeEvent(event);
}

void CQuavern10View::mousePressEvent(QMouseEvent* event) {
    const auto x = static_cast<std::int32_t>(event->position().x());
    if (event->button() == Qt::LeftButton) {
        // This arms the drag; the movement itself is handled in mouseMoveEvent.
        viewState_.PressLeft();
    } else if (event->button() == Qt::RightButton) {
        viewState_.PlaceCursor(x);
        ShowReadOut(x);
        update();
    }
    QWidget::mousePressEvent(event);
}

void CQuavern10View::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        EndDrag();
    }
    QWidget::mouseReleaseEvent(event);
}

void CQuavern10View::leaveEvent(QEvent* event) {
    // A drag ends at the view's edge just as on release, so the drag cursor is not left behind.
    EndDrag();
    QWidget::leaveEvent(event);
}

void CQuavern10View::EndDrag() {
    viewState_.ReleaseLeft();
    unsetCursor();
}

void CQuavern10View::mouseMoveEvent(QMouseEvent* event) {
    const auto x = static_cast<std::int32_t>(event->position().x());
    // An armed drag moves the view only while the left button alone is held. Pressing Shift, Ctrl
    // or another button suspends it without disarming it.
    if (viewState_.DragActive() && OnlyButton(*event, Qt::LeftButton) && !measuring_.load()) {
        setCursor(Qt::SizeHorCursor);
        viewState_.DragTo(x);
        AnnounceShownSpan();
        update();
    } else if (OnlyButton(*event, Qt::RightButton) && !measuring_.load()) {
        // Dragging with the right button moves the line alone; the panes keep the report read at
        // the last right press.
        viewState_.PlaceCursor(x);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

// The report under the cursor line, also while measuring; the panes show its counts.
void CQuavern10View::ShowReadOut(std::int32_t x) {
    const std::int32_t index = viewState_.ReportAtColumn(x, tools_->Settings().xScale);
    report_log::Report report;
    // A single report is copied as a span of length one. Where nothing is copied for this column,
    // the panes and the earlier read-out stay.
    if (store_.CopyRange(static_cast<std::size_t>(index),
                         std::span<report_log::Report>(&report, 1)) != 1) {
        return;
    }
    readOut_ = report;
    ShowReadOutValues();
}

// Formats the report kept by ShowReadOut; before the first read-out there is nothing to show.
void CQuavern10View::ShowReadOutValues() {
    if (!readOut_) {
        return;
    }
    const MeasurementScale& scale = units_.StoreScale();
    const AccelerationUnit unit = units_.ShownUnit(scale);
    const std::array<std::pair<const char*, std::uint16_t>, 3> values{{
        {"X: %1", readOut_->x},
        {"Y: %1", readOut_->y},
        {"Z: %1", readOut_->z},
    }};
    for (std::size_t axis = 0; axis < values.size(); ++axis) {
        // The subtraction is done in int, so a count below the centre gives a negative number and
        // does not wrap around.
        const auto [format, count] = values[axis];
        // In counts from the TRKPRIM centre whatever the sensor, as ever; else from its zero.
        const QString value =
            unit == AccelerationUnit::Counts
                ? QString::number(count - kReadOutZero)
                : QString::fromStdString(AccelerationText(
                      scale.scale.Acceleration(static_cast<int>(axis), count, unit), unit));
        host_.SetPaneText(kFirstValuePane + static_cast<int>(axis),
                          QString::fromLatin1(format).arg(value));
    }
}

void CQuavern10View::OnSetDevice(int index) {
    const std::optional<SensorIdentity> sensor = host_.SensorAt(index);
    if (!sensor) {
        return;
    }
    // The identity is taken over before opening, so it names the chosen sensor even when opening
    // fails.
    modelId_ = sensor->product;
    serial_ = QString::fromStdU16String(sensor->serial);
    if (const auto failure = OpenSensor(services_, connection_, sensor->serial, sensor->product,
                                        Placement::EnumerationOrder)) {
        // A failure is reported but does not end the method: the sensor still becomes the selected
        // one, and the command states follow.
        ui::ShowOpenFailure(prompts_, window(), serial_, *failure);
    }
    // Another product of the vendor is measured as it is set.
    if (const auto choices = ReadSettingChoices(connection_.Command(), modelId_)) {
        host_.ShowSettingChoices(*choices);
    }
    Apply(ViewEvent::SensorSelected);
    host_.SetSelection(*sensor);
}

void CQuavern10View::OnSetRange(int index) {
    const std::optional<SensorModel> model = ModelOfProduct(modelId_);
    // The list index is passed on as the code itself, so the order of the list must match the
    // sensor's codes. Nothing is written for an unknown model or for an index of -1, an empty
    // selection.
    if (model && index >= 0 && host_.ListsSettings()) {
        WriteRangeCode(connection_.Command(), *model, index);
    }
}

void CQuavern10View::OnSetBandwidth(int index) {
    const std::optional<SensorModel> model = ModelOfProduct(modelId_);
    // The same conditions as for the range, and here too the index is the code.
    if (model && index >= 0 && host_.ListsSettings()) {
        WriteBandwidthCode(connection_.Command(), *model, index);
    }
}

void CQuavern10View::SetSensorGone(bool gone) {
    session_.SetSensorGone(gone);
}

void CQuavern10View::OnStartStop() {
    if (session_.SensorGone()) {
        prompts_.ShowMessage(window(),
                             QStringLiteral("The Device is not available or not connected.\n"
                                            "Please choose an other or try again."),
                             QStringLiteral("Malfunction"), ui::MessageButtons::Ok,
                             ui::MessageIcon::Stop);
        return;
    }
    if (measuring_.load()) {
        StopMeasuring();
    } else {
        StartMeasuring();
    }
}

// Prepares scale, blocks and session first and starts the clocks after that, so the first tick
// finds everything in place.
void CQuavern10View::StartMeasuring() {
    // Without new zero points the earlier ones stay in force. This must come before the scale is
    // made, which takes them in.
    if (const std::optional<ZeroPoints> zero =
            ZeroPointsForMeasuring(modelId_, connection_.Command())) {
        zero_ = *zero;
    }
    const MeasurementScale scale =
        LiveMeasurementScale(modelId_, serial_.toStdString(), host_.RangeText().toStdString(),
                             host_.BandwidthText().toStdString(), zero_);
    units_.SetRunScale(scale);
    units_.SetStoreScale(scale);
    // A failure here is held back until the run is under way, so a record file that cannot be
    // written does not prevent measuring.
    const std::error_code beginFailure = liveFile_.BeginBlock();
    store_.BeginBlock();
    session_.SetStream(connection_.Stream(), connection_.caps.inputReportByteLength);
    session_.SetModel(modelId_);
    session_.BeginRun();
    host_.SetPaneText(kMessagePane, QString::fromLatin1(kIdlePaneText));
    measuring_ = true;
    spectrum_->SetMeasuring(true);
    overview_->SetMeasuring(true);
    // The number goes with each tick of this run, so that OnSensorLost can tell late news of an
    // earlier run from news of this one.
    const unsigned run = ++run_;
    // The reset count is read here on the UI thread and copied into the callback. It stays fixed
    // for the run and travels with each change of the minimum and maximum to the details window.
    tick_.Start(std::chrono::milliseconds(kTickPeriodMs),
                [this, run, minMaxResets = detail_->Resets()] { SampleTick(run, minMaxResets); });
    repaintClock_.Start(std::chrono::milliseconds(kTickPeriodMs));
    Apply(ViewEvent::MeasuringStarted);
    if (beginFailure) {
        OnRecordFailure(beginFailure);
    }
}

// Reached from the command as well as from a lost sensor; the check makes a second call do
// nothing.
void CQuavern10View::StopMeasuring() {
    if (!measuring_.load()) {
        return;
    }
    // Sampling and its repaints end first, before recording is switched off and the file's block
    // is closed.
    tick_.Stop();
    repaintClock_.Stop();
    session_.SetRecording(false);
    // This must come before AnnounceShownSpan, which returns without effect while measuring_ is
    // set.
    measuring_ = false;
    spectrum_->SetMeasuring(false);
    AnnounceShownSpan();
    const std::error_code endFailure = liveFile_.EndBlock();
    overview_->SetMeasuring(false);
    Apply(ViewEvent::MeasuringStopped);
    // The reports since the last frame, and the cursor line.
    update();
    if (endFailure) {
        OnRecordFailure(endFailure);
    }
}

// The tick thread: nothing here waits for the UI thread, and no window is touched but through
// queued calls.
void CQuavern10View::SampleTick(unsigned run, unsigned minMaxResets) {
    const MeasurementTick tick = session_.Tick();
    if (tick.sensorGone) {
        // Only the ticking ends on this thread. The rest of the stop touches windows and is left
        // to OnSensorLost on the UI thread.
        tick_.Stop();
        Queue(this, [this, run] { OnSensorLost(run); });
        return;
    }
    repaintClock_.Request();
    if (tick.minMax.Any()) {
        // The details window is the context here, and the changes are copied, since the tick's
        // result is gone by the time the call runs.
        Queue(detail_, [detail = detail_, changes = tick.minMax, minMaxResets] {
            detail->ShowChanges(changes, minMaxResets);
        });
    }
    if (tick.lostReports > 0) {
        Queue(this, [this, text = ReportLossText(tick.lostReports, report_log::LocalTimeNow())] {
            host_.SetPaneText(kMessagePane, QString::fromStdString(text));
        });
    }
    if (tick.recordFailure) {
        // Several ticks can queue a failure before the UI thread handles the first;
        // OnRecordFailure copes with the repeats.
        Queue(this, [this, error = tick.recordFailure] { OnRecordFailure(error); });
    }
}

// A later run may have begun before this news of an earlier one arrived.
void CQuavern10View::OnSensorLost(unsigned run) {
    Q_ASSERT(QThread::currentThread() == thread());
    // If run 3 loses its sensor but run 4 has begun by the time the call arrives, 3 does not equal
    // 4 and the new run goes on.
    if (run == run_) {
        StopMeasuring();
    }
}

void CQuavern10View::OnRecordFailure(std::error_code error) {
    Q_ASSERT(QThread::currentThread() == thread());
    // The first failure closes the file, so later ones already queued end here and the user sees
    // one message.
    if (!liveFile_.IsOpen()) {
        return;
    }
    // The path is copied before Close, because the message below still needs it.
    const std::filesystem::path path = liveFile_.Path();
    session_.SetRecording(false);
    liveFile_.Close();
    host_.SetPaneText(kRecordPane, QString::fromLatin1(kNoRecordPaneText));
    ShowReportLogFailure(prompts_, window(), kRecordFileCaption,
                         QStringLiteral("Recording stopped: writing failed to"), path, error);
}

// Empties the store, ends recording and returns the view to its live position. The message about a
// failed close comes last, when the windows already show the new state.
void CQuavern10View::OnFileNew() {
    store_.Clear();
    // The session and the details window each keep minimum and maximum, so both are reset.
    session_.ResetMinMax();
    detail_->ResetMinMax();
    viewState_.ReturnLiveAtNextPass();
    session_.SetRecording(false);
    const std::filesystem::path path = liveFile_.Path();
    const std::error_code closeFailure = liveFile_.Close();
    session_.ResetCounters();
    units_.SetStoreScale({});
    spectrum_->StoreChanged();
    overview_->ShowStore();
    AnnounceShownSpan();
    update();
    if (closeFailure) {
        ShowReportLogFailure(prompts_, window(), kRecordFileCaption,
                             QStringLiteral("Writing failed to"), path, closeFailure);
    }
}

void CQuavern10View::OnFileOpen() {
    if (const auto path = AskReportLogToOpen(prompts_, window())) {
        OpenReportLog(*path);
    }
}

void CQuavern10View::OpenReportLog(const std::filesystem::path& path) {
    // If the paths cannot be compared, the call returns false and the file is read as a foreign
    // one.
    std::error_code ignored;
    const bool ownLiveFile =
        liveFile_.IsOpen() && std::filesystem::equivalent(path, liveFile_.Path(), ignored);
    // The live record file is locked against every other reader; its lines are already written.
    report_log::ReportLogReading reading = report_log::ReadReportLogFile(
        path, ownLiveFile ? report_log::HeldFile::Read : report_log::HeldFile::Refuse);
    // A failed reading returns before the store is touched, so the shown reports stay.
    if (reading.error) {
        prompts_.ShowMessage(window(), OpenFailureText(path, reading.error), kAppTitle,
                             ui::MessageButtons::Ok, ui::MessageIcon::Stop);
        return;
    }
    // This is a warning, not a failure: the reports that were read are still shown.
    if (reading.TooManyLines()) {
        prompts_.ShowMessage(window(), QString::fromLatin1(report_log::kTooManyLinesMessage),
                             kAppTitle, ui::MessageButtons::Ok, ui::MessageIcon::Warning);
    }
    store_.Replace(std::move(reading.reports), reading.blockStarts);
    // The zero points of the last run belong to the sensor, not to the opened reports.
    zero_ = {};
    spectrum_->StoreChanged();
    // ShowLog comes before LogScale and SetHeldSpan, as both refer to the log that is now shown.
    overview_->ShowLog(path, ownLiveFile);
    units_.SetStoreScale(overview_->LogScale());
    // The store holds the beginning of the file. With a store size of 100,000, a file of 250,000
    // data lines is marked as held from 0 up to 100,000, and one of 300 lines up to 300.
    overview_->SetHeldSpan(
        0, std::min<std::uint64_t>(reading.dataLines, report_log::kReportStoreSize));
    AnnounceShownSpan();
    update();
    if (reading.NoReports()) {
        prompts_.ShowMessage(window(),
                             QString::fromStdString(report_log::NoReportsFoundMessage(path)),
                             kAppTitle, ui::MessageButtons::Ok, ui::MessageIcon::Information);
    }
}

void CQuavern10View::OnFileSave() {
    const auto chosen = AskReportLogToWrite(prompts_, window());
    if (!chosen) {
        return;
    }
    // The real reports only, each measurement block as a block of the file.
    const ReportStore::BlockSnapshot snapshot = store_.SnapshotBlocks();
    // Writing works from the snapshot taken above, so its reports and block starts belong
    // together.
    if (const std::error_code error = report_log::SaveReportLog(
            chosen->path, CurrentHeader(), *snapshot.reports, snapshot.blockStarts)) {
        ShowReportLogFailure(prompts_, window(), kAppTitle, QStringLiteral("Cannot save"),
                             chosen->path, error);
    }
}

// Until the new file exists with its header, the shown reports and the earlier file stay. The
// earlier file itself, chosen again, is gone once its re-creation fails: then nothing records.
void CQuavern10View::OnRecordFile() {
    const auto chosen = AskReportLogToWrite(prompts_, window());
    if (!chosen) {
        return;
    }
    if (const std::error_code error = liveFile_.Create(chosen->path, CurrentHeader())) {
        // Create can fail and leave the earlier file open; recording then goes on there and its
        // pane text stays.
        if (!liveFile_.IsOpen()) {
            session_.SetRecording(false);
            host_.SetPaneText(kRecordPane, QString::fromLatin1(kNoRecordPaneText));
        }
        ShowReportLogFailure(prompts_, window(), kRecordFileCaption,
                             QStringLiteral("Cannot create"), chosen->path, error);
        return;
    }
    store_.Clear();
    units_.SetStoreScale({});
    spectrum_->StoreChanged();
    // The flag marks the file as the one being written, which the overview follows and does not
    // cache.
    overview_->ShowLog(chosen->path, true);
    session_.ResetCounters();
    // Recording is switched on after the file exists and the counters are back at their start.
    session_.SetRecording(true);
    host_.SetPaneText(kRecordPane, QString::fromStdString(RecordFilePaneText(chosen->chosen)));
    update();
}

void CQuavern10View::OnAppAbout() {
    CAboutDlg about(window());
    about.exec();
}

void CQuavern10View::OnShowSettings() {
    tools_->ShowWithoutActivating();
}

void CQuavern10View::OnShowDetails() {
    detail_->ShowWithoutActivating();
}

void CQuavern10View::OnShowSpectrum() {
    spectrum_->ShowWithoutActivating();
}

void CQuavern10View::OnShowOverview() {
    overview_->ShowWithoutActivating();
}

// As Open puts a file of just those reports in place, the newest at the live position.
void CQuavern10View::LoadLogSpan(std::uint64_t last) {
    if (measuring_.load()) {
        overview_->TellLoadRefused();
        return;
    }
    // The span ends at the clicked report and is cut at the log's start. With a store size of
    // 100,000, last = 249,999 gives count 100,000 and first 150,000, while last = 41 gives count
    // 42 and first 0.
    const std::uint64_t count = std::min<std::uint64_t>(last + 1, report_log::kReportStoreSize);
    const std::uint64_t first = last + 1 - count;
    report_log::ReportLogReading reading = overview_->ReadSpan(first, count);
    // As in OpenReportLog, a failure leaves the store and the view as they were.
    if (reading.error) {
        prompts_.ShowMessage(window(),
                             OpenFailureText(overview_->LogPath().value_or(""), reading.error),
                             kAppTitle, ui::MessageButtons::Ok, ui::MessageIcon::Stop);
        return;
    }
    store_.Replace(std::move(reading.reports), reading.blockStarts);
    zero_ = {};
    units_.SetStoreScale(overview_->LogScale());
    spectrum_->StoreChanged();
    overview_->SetHeldSpan(first, count);
    // Without this the view would keep a position it was dragged to among the earlier reports.
    viewState_.ReturnLiveAtNextPass();
    AnnounceShownSpan();
    update();
}

// The surface holds the last pass; the command is disabled while measuring, so no pass runs
// for new reports meanwhile.
void CQuavern10View::OnScreenshot() {
    SaveScreenshot(prompts_, window(), surface_);
}

// The time is taken at the call, so a header carries the moment of saving or creating the file,
// not that of the measurement.
report_log::ReportLogHeader CQuavern10View::CurrentHeader() const {
    return {modelId_, serial_.toStdString(), report_log::LocalTimeNow(),
            host_.RangeText().toStdString(), host_.BandwidthText().toStdString()};
}

// Changes of state go through here, so that the host's commands are updated along with them.
void CQuavern10View::Apply(ViewEvent event) {
    states_.Apply(event);
    host_.ShowCommandStates(states_);
}

}  // namespace tarvik::trace
