/*
 * Feeds the overview plot from one of two sources: a snapshot of the report store while path_ is
 * empty, or else a log file indexed on a worker thread. Follow is the common entry: showing the
 * window, changing the source and each timer tick lead there, and it decides whether to copy the
 * store or start a pass. The worker fills its own IndexedLog and posts progress and result as
 * queued calls, so the members change on the window's thread alone. Each pass carries a generation
 * number, by which results of an abandoned pass are recognised and dropped.
 */
#include "trace/overview_dlg.h"

#include <QMetaObject>
#include <algorithm>

#include "report_log/report_log_error.h"
#include "report_log/report_log_header_facts.h"
#include "report_log/report_log_index_cache.h"
#include "report_log/report_log_span.h"
#include "trace/core/acceleration_text.h"
#include "trace/display/overview_envelope.h"
#include "trace/overview_plot.h"
#include "trace/unit_choice.h"
#include "ui/dialog_units.h"

namespace tarvik::trace {

namespace {

constexpr int kTemplateWidth = 420;
constexpr int kTemplateHeight = 150;

QString ProgressNote(std::uint64_t read, std::uint64_t total) {
    // A total of zero counts as 0 %, which avoids a division by zero. The fraction is cut off, so
    // 1 of 3 gives 33, and a count beyond the total, such as 5 of 4, is held at 100.
    const auto percent =
        total == 0
            ? 0
            : static_cast<int>(100.0 * static_cast<double>(read) / static_cast<double>(total));
    return QStringLiteral("Indexing the log: %1 %").arg(std::min(percent, 100));
}

}  // namespace

COverviewDlg::COverviewDlg(const ReportStore& store, QWidget* parent)
    : ToolWindow(parent, kTemplateId, QStringLiteral("Overview"), kTemplateWidth, kTemplateHeight),
      store_(store),
      plot_(new OverviewPlot(this)) {
    const ui::DialogUnits units(font());
    plot_->setObjectName(QString::number(kPlotId));
    // Leaves 7 units free on each side of the template: 7 + 406 + 7 = 420 and 7 + 136 + 7 = 150. A
    // new template size needs new numbers here.
    plot_->setGeometry(units.Rect(7, 7, 406, 136));
    connect(plot_, &OverviewPlot::SpanWanted, this, &COverviewDlg::SpanWanted);
    followTimer_.setInterval(kFollowPeriodMs);
    connect(&followTimer_, &QTimer::timeout, this, &COverviewDlg::Follow);
    // Sets the starting state only: no units are known yet and the window is hidden, so LabelBands
    // and Follow return early. The store is first copied when the window shows.
    ShowStore();
}

COverviewDlg::~COverviewDlg() {
    worker_ = {};  // stops and joins before the members its results would reach go
}

void COverviewDlg::ShowLog(const std::filesystem::path& path, bool recordFile) {
    StopIndexing();
    path_ = path;
    recordFile_ = recordFile;
    log_.reset();
    held_.reset();
    logScale_ = LogMeasurementScale(report_log::ReadReportLogHeaderFacts(
        path, recordFile ? report_log::HeldFile::Read : report_log::HeldFile::Refuse));
    // Replaces the former source with an empty one. A log's source reads *log_ on each request,
    // and log_ has just been reset.
    plot_->ShowSource(0, {}, {});
    LabelBands();
    Follow();
}

void COverviewDlg::SetUnits(const UnitChoice& units) {
    // Keeps a pointer that later calls of LabelBands use, so the units must outlive this window.
    units_ = &units;
    connect(units_, &UnitChoice::Changed, this, &COverviewDlg::LabelBands);
    LabelBands();
}

void COverviewDlg::LabelBands() {
    if (units_ == nullptr) {
        return;
    }
    // A log is labelled by the scale from its own header, the store by the current one. path_
    // decides, so callers set or reset it before they come here.
    const MeasurementScale scale = path_ ? logScale_ : units_->StoreScale();
    const AccelerationUnit unit = units_->ShownUnit(scale);
    if (unit == AccelerationUnit::Counts) {
        plot_->SetBandLabel({});
        return;
    }
    const QString label = units_->UnitLabel(scale);
    // The scale, unit and label are captured as copies, so the plot keeps using these values until
    // LabelBands runs again after a change of source or units.
    plot_->SetBandLabel(
        [scale, unit, label](std::size_t axis, std::uint16_t lowest, std::uint16_t highest) {
            const int index = static_cast<int>(axis);
            return QStringLiteral("%1 to %2 %3")
                .arg(QString::fromStdString(
                         AccelerationNumber(scale.scale.Acceleration(index, lowest, unit), unit)),
                     QString::fromStdString(
                         AccelerationNumber(scale.scale.Acceleration(index, highest, unit), unit)),
                     label);
        });
}

void COverviewDlg::ShowStore() {
    StopIndexing();
    path_.reset();
    log_.reset();
    held_.reset();
    LabelBands();
    Follow();
}

void COverviewDlg::StopIndexing() {
    // Assigning an empty jthread requests a stop and waits for the thread to end, so this can
    // block until the pass notices the request. The generation is raised afterwards: calls the
    // thread had already queued carry the older number and are ignored when they arrive.
    worker_ = {};
    ++generation_;
    indexing_ = false;
}

void COverviewDlg::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    // Follow does nothing while the window is hidden, so whatever changed in the meantime is
    // caught up here.
    Follow();
}

void COverviewDlg::SetMeasuring(bool measuring) {
    if (measuring) {
        followTimer_.start();
        plot_->SetNote({});
        if (path_ && !recordFile_) {
            // The store fills with the sensor's reports now, no longer with a span of this log.
            held_.reset();
            plot_->SetHeld(std::nullopt);
        }
    } else {
        followTimer_.stop();
        Follow();  // what the last ticks added
    }
}

void COverviewDlg::ShowStoreReports() {
    ReportStore::BlockSnapshot snapshot = store_.SnapshotBlocks();
    std::vector<std::uint64_t> starts(snapshot.blockStarts.begin(), snapshot.blockStarts.end());
    std::shared_ptr<const report_log::ReportArray> reports = std::move(snapshot.reports);
    // The function shares ownership of the snapshot's array, which stays alive for as long as the
    // plot keeps this source. The plot must ask for ranges within the array, since subspan does
    // not check them.
    plot_->ShowSource(report_log::kReportStoreSize, std::move(starts),
                      [reports](std::uint64_t first, std::uint64_t count, int columns) {
                          return EnvelopeOfReports(
                              std::span(*reports).subspan(static_cast<std::size_t>(first),
                                                          static_cast<std::size_t>(count)),
                              columns);
                      });
    plot_->SetHeld(std::nullopt);
}

void COverviewDlg::SetHeldSpan(std::uint64_t first, std::uint64_t count) {
    // Remembered as well as shown, because a span can be set before the index is ready;
    // FinishIndexing then hands it to the plot again.
    held_ = std::make_pair(first, count);
    plot_->SetHeld(held_);
}

void COverviewDlg::TellLoadRefused() {
    plot_->SetNote(QStringLiteral("Stop the measurement to load a span."));
}

report_log::ReportLogReading COverviewDlg::ReadSpan(std::uint64_t first, std::uint64_t count) {
    if (!path_ || !log_) {
        return {std::make_error_code(std::errc::no_such_file_or_directory), nullptr, {}, 0};
    }
    report_log::ReportLogReading reading =
        report_log::ReadReportLogSpan(*path_, *log_, first, count);
    // The caller still gets the error; the new pass only lets a later call succeed. A pass that is
    // already running is left to finish.
    if (reading.error == report_log::ReportLogError::ChangedSinceIndexed && !indexing_) {
        StartIndexing();
    }
    return reading;
}

// A later pass starts from a copy of the index it extends; the shown one stays until the result.
void COverviewDlg::StartIndexing() {
    const std::uint64_t generation = ++generation_;
    auto log = log_ ? std::make_shared<report_log::IndexedLog>(*log_)
                    : std::make_shared<report_log::IndexedLog>();
    indexing_ = true;
    // Progress is told only for a first pass. A later one leaves the plot usable with the index it
    // has, so a note would only disturb it.
    if (!log_) {
        plot_->SetNote(ProgressNote(0, 1));
    }
    const std::filesystem::path path = *path_;
    const bool cache = !recordFile_;
    // Takes copies of all it works on and uses this only as the target of queued calls. The
    // assignment also joins the previous thread; StartIndexing is entered with indexing_ false,
    // when that thread has posted its result or was stopped.
    worker_ = std::jthread([this, generation, log, path, cache](std::stop_token stop) {
        const auto progress = [&](std::uint64_t read, std::uint64_t total) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, read, total] {
                    if (generation == generation_ && !log_) {
                        plot_->SetNote(ProgressNote(read, total));
                    }
                },
                Qt::QueuedConnection);
        };
        const std::error_code error =
            cache ? report_log::LoadOrIndexReportLog(
                        path, report_log::IndexCachePlacesOf(path, report_log::UserCacheFolder()),
                        *log, stop, progress)
                  : report_log::IndexReportLog(path, *log, stop, progress);
        QMetaObject::invokeMethod(
            this, [this, generation, log, error] { FinishIndexing(generation, log, error); },
            Qt::QueuedConnection);
    });
}

void COverviewDlg::FinishIndexing(std::uint64_t generation,
                                  std::shared_ptr<report_log::IndexedLog> log,
                                  std::error_code error) {
    // Must come before indexing_ is cleared, since that flag may by now belong to a newer pass.
    if (generation != generation_) {
        return;  // an older request's
    }
    indexing_ = false;
    // log_ stays as it was: null after a failed first pass, the former index after a failed later
    // one. As indexing_ is already false, the next Follow may try again.
    if (error) {
        plot_->SetNote(QStringLiteral("The log cannot be read: %1")
                           .arg(QString::fromStdString(error.message())));
        return;
    }
    // Read before log_ is replaced, which would make it true in every case.
    const bool grew = log_ != nullptr;
    log_ = std::move(log);
    const report_log::ReportLogIndex& index = log_->index;
    std::vector<std::uint64_t> starts;
    for (const report_log::IndexedBlock& block : index.Blocks()) {
        starts.push_back(block.first);
    }
    const auto source = [this](std::uint64_t first, std::uint64_t count, int columns) {
        return EnvelopeOfLog(*path_, *log_, first, count, columns);
    };
    if (grew) {
        // No new source is needed: the one set by the first pass reads *log_ through this and so
        // finds the new index by itself.
        plot_->Grow(index.Reports(), std::move(starts));
    } else {
        plot_->ShowSource(index.Reports(), std::move(starts), source);
        plot_->SetNote({});
    }
    if (recordFile_) {
        // The store holds the newest reports of the file being written.
        const std::uint64_t held =
            std::min<std::uint64_t>(index.Reports(), report_log::kReportStoreSize);
        // The span is the tail of the file. If the store held 1000 reports, a file of 2500 would
        // give first 1500 and count 1000, and a file of 300 would give 0 and 300.
        SetHeldSpan(index.Reports() - held, held);
    } else {
        plot_->SetHeld(held_);
    }
}

// Only what is shown is kept up: a log is indexed once the window shows (an Open alone writes
// no cache beside the log), a record file then follows, the store is copied anew.
void COverviewDlg::Follow() {
    if (!isVisible()) {
        return;
    }
    // The store is copied on each call, a record file gets a new pass whenever none is running,
    // and any other log is left alone once it has an index.
    if (!path_) {
        ShowStoreReports();
    } else if (!indexing_ && (recordFile_ || !log_)) {
        StartIndexing();
    }
}

}  // namespace tarvik::trace
