/*
 * Shows the spectrum of a span of the report store and keeps it current. Changes of the span, the
 * segment or the store go through Restale, which marks the result stale and lets a short timer
 * gather them into one Analyse. Analyse copies the span out of the store, then works it out at
 * once if it is small or hands it to the worker. Both ways end in Present, which drops outdated
 * results by their request number, and ShowInUnit puts the kept analysis on the screen in the
 * chosen unit.
 */
#include "trace/spectrum_dlg.h"
#include "system/vector_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QThread>

#include "spectrum/aliasing_warning.h"
#include "system/vector_state.h"
#include "trace/core/report_store.h"
#include "trace/core/spectrum_span.h"
#include "trace/core/vibration_figures_text.h"
#include "trace/spectrum_csv_command.h"
#include "trace/spectrum_plot.h"
#include "trace/unit_choice.h"
#include "ui/dialog_units.h"
#include "ui/template_controls.h"

namespace tarvik::trace {

namespace {

constexpr int kTemplateWidth = 420;
constexpr int kTemplateHeight = 314;
constexpr int kPlotId = 1023;

// The text is for the reader, grouped the English way (4096 reads "4,096"); the number itself
// travels as item data, which Chosen reads back. Data and search key are both qulonglong so that
// findData matches them. A `selected` missing from `choices` would leave the box without a
// selection, and Chosen would then return 0.
QComboBox* MakeChoiceBox(int id, const QRect& rect, std::span<const std::size_t> choices,
                         std::size_t selected, QWidget* parent) {
    QComboBox* box = ui::MakeDropDownList(id, rect, parent);
    const QLocale english(QLocale::English);
    for (const std::size_t choice : choices) {
        box->addItem(english.toString(static_cast<qulonglong>(choice)),
                     QVariant::fromValue(static_cast<qulonglong>(choice)));
    }
    box->setCurrentIndex(box->findData(QVariant::fromValue(static_cast<qulonglong>(selected))));
    return box;
}

std::size_t Chosen(const QComboBox* box) {
    return static_cast<std::size_t>(box->currentData().toULongLong());
}

}  // namespace

// An empty analysis stands in until the first result, so ShowInUnit and the CSV button can
// dereference analysis_ and shown_ without a null check.
CSpectrumDlg::CSpectrumDlg(const ReportStore& store, ui::Prompts& prompts, QWidget* parent)
    : ToolWindow(parent, kTemplateId, QStringLiteral("Spectrum"), kTemplateWidth, kTemplateHeight),
      store_(store),
      prompts_(prompts),
      analysis_(std::make_shared<const SpectrumAnalysis>()),
      shown_(analysis_) {
    CreateControls();
    followTimer_.setInterval(kFollowPeriodMs);
    // The follow timer only marks the result stale; the analysis itself still waits for the
    // single-shot update timer, like any other change.
    connect(&followTimer_, &QTimer::timeout, this, &CSpectrumDlg::Restale);
    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(kCoalesceMs);
    connect(&updateTimer_, &QTimer::timeout, this, &CSpectrumDlg::Analyse);
    blocks_.blockStarts.reserve(ReportStore::kMostBlockStarts + 1);
    worker_ = std::make_unique<SpectrumWorker>(
        [this](std::uint64_t number, std::shared_ptr<const SpectrumAnalysis> analysis) {
            // The worker's thread: the window outlives it, and a call still queued when the
            // window goes is dropped with it.
            QMetaObject::invokeMethod(
                this, [this, number, analysis = std::move(analysis)] { Present(number, analysis); },
                Qt::QueuedConnection);
        });
}

CSpectrumDlg::~CSpectrumDlg() {
    // The worker goes first, while the window is still whole, because its callback uses `this`.
    worker_.reset();
}

void CSpectrumDlg::CreateControls() {
    const ui::DialogUnits units(font());
    plot_ = new SpectrumPlot(this);
    plot_->setObjectName(ui::IdName(kPlotId));
    plot_->setGeometry(units.Rect(7, 7, 406, 200));

    ui::MakeLabel(QStringLiteral("Segment"), units.Rect(7, 214, 32, 10),
                  Qt::AlignLeft | Qt::AlignVCenter, this);
    segmentBox_ = MakeChoiceBox(kSegmentBoxId, units.Rect(40, 212, 40, 80), kSpectrumSegments,
                                kDefaultSpectrumSegment, this);
    ui::MakeLabel(QStringLiteral("Span"), units.Rect(88, 214, 20, 10),
                  Qt::AlignLeft | Qt::AlignVCenter, this);
    spanBox_ = MakeChoiceBox(kSpanBoxId, units.Rect(110, 212, 48, 80), kSpectrumSpans,
                             kDefaultSpectrumSpan, this);
    ui::MakeLabel(QStringLiteral("reports"), units.Rect(161, 214, 30, 10),
                  Qt::AlignLeft | Qt::AlignVCenter, this);
    // Qt sends activated only for a choice by the user, so setting a box from code starts no
    // analysis.
    connect(segmentBox_, &QComboBox::activated, this, &CSpectrumDlg::Restale);
    connect(spanBox_, &QComboBox::activated, this, &CSpectrumDlg::Restale);

    const char* names[] = {"X", "Y", "Z"};
    // Identifiers and positions follow from the axis: Z, axis 2, gets kShowXId + 2 and x = 200 +
    // 52 = 252.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        auto* show = new QCheckBox(QString::fromLatin1(names[axis]), this);
        show->setObjectName(ui::IdName(kShowXId + static_cast<int>(axis)));
        show->setGeometry(units.Rect(200 + 26 * static_cast<int>(axis), 213, 24, 12));
        // Checked before the connection is made, so the handler does not run yet: it calls
        // ShowInUnit, which needs labels that are created further down.
        show->setChecked(true);
        connect(show, &QCheckBox::toggled, this, [this, axis](bool shown) {
            plot_->SetAxisShown(axis, shown);
            shownAxes_[axis] = shown;
            // The plot has been told already; this renews the figures text, which depends on the
            // shown axes.
            ShowInUnit();
        });
    }
    auto* logarithmic = new QCheckBox(QStringLiteral("Logarithmic"), this);
    logarithmic->setObjectName(ui::IdName(kLogarithmicId));
    logarithmic->setGeometry(units.Rect(290, 213, 60, 12));
    logarithmic->setChecked(true);
    connect(logarithmic, &QCheckBox::toggled, plot_, &SpectrumPlot::SetLogarithmic);

    saveCsv_ = new QPushButton(QStringLiteral("Save as CSV..."), this);
    saveCsv_->setObjectName(ui::IdName(kSaveCsvId));
    saveCsv_->setGeometry(units.Rect(353, 211, 60, 14));
    saveCsv_->setEnabled(false);
    connect(saveCsv_, &QPushButton::clicked, this, [this] {
        // Saves shown_, so the file has the unit on the screen. The axis boxes do not change
        // shown_, so hiding an axis takes nothing out of the file. Counts pass an empty suffix.
        SaveSpectrumCsv(prompts_, this, shown_->spectrum,
                        shownUnit_ == AccelerationUnit::Counts ? std::string_view()
                                                               : UnitColumnSuffix(shownUnit_));
    });

    QLabel* readOut = ui::MakeLabel({}, kReadOutId, units.Rect(7, 230, 250, 12),
                                    Qt::AlignLeft | Qt::AlignVCenter, this);
    connect(plot_, &SpectrumPlot::ReadOutChanged, readOut, &QLabel::setText);
    coverage_ = ui::MakeLabel({}, kCoverageId, units.Rect(260, 230, 153, 12),
                              Qt::AlignRight | Qt::AlignVCenter, this);
    aliasing_ = ui::MakeLabel({}, kAliasingId, units.Rect(7, 242, 406, 18),
                              Qt::AlignLeft | Qt::AlignTop, this);
    aliasing_->setWordWrap(true);
    aliasing_->setStyleSheet(QStringLiteral("color: rgb(200, 90, 0)"));
    figures_ = ui::MakeLabel({}, kFiguresId, units.Rect(7, 261, 406, 48),
                             Qt::AlignLeft | Qt::AlignTop, this);
    figures_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void CSpectrumDlg::SetUnits(const UnitChoice& units) {
    // Only the address is kept, so `units` must outlive its use here. Until this call the window
    // shows counts.
    units_ = &units;
    connect(units_, &UnitChoice::Changed, this, &CSpectrumDlg::ShowInUnit);
    ShowInUnit();
}

// Converts from analysis_, which stays in counts, and never from shown_: a change of unit needs no
// new analysis, and repeated changes do not multiply factors or add up rounding. In counts both
// pointers share one object. The figures also start from analysis_ and get the scale separately,
// so handing them shown_ would apply the scale twice.
void CSpectrumDlg::ShowInUnit() {
    const MeasurementScale shownScale =
        units_ != nullptr ? units_->StoreScale() : MeasurementScale();
    const AccelerationUnit unit =
        units_ != nullptr ? units_->ShownUnit(shownScale) : AccelerationUnit::Counts;
    shownUnit_ = unit;
    if (unit == AccelerationUnit::Counts) {
        shown_ = analysis_;
    } else {
        std::array<double, 3> perCount{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // Each axis has its own factor.
            perCount[axis] = shownScale.scale.UnitsPerCount(static_cast<int>(axis), unit);
        }
        shown_ = std::make_shared<const SpectrumAnalysis>(ScaledAnalysis(*analysis_, perCount));
    }
    plot_->Show(shown_);
    plot_->SetUnit(unit,
                   units_ != nullptr ? units_->UnitLabel(shownScale) : QStringLiteral("counts"));
    const std::optional<std::string> warning = spectrum::AliasingWarning(shownScale.bandwidthHz);
    aliasing_->setText(warning ? QString::fromStdString(*warning) : QString());
    figures_->setText(
        QString::fromStdString(VibrationFiguresText(*analysis_, shownScale, unit, shownAxes_)));
}

void CSpectrumDlg::SetMeasuring(bool measuring) {
    Q_ASSERT(QThread::currentThread() == thread());
    measuring_ = measuring;
    if (measuring) {
        // A measurement is followed at the store's last index. After a stop newest_ stays there
        // until ShowSpanEndingAt moves it.
        newest_ = report_log::kReportStoreSize - 1;
        if (isVisible()) {
            followTimer_.start();
        }
    } else {
        followTimer_.stop();
    }
    // Also on a stop, so that the last reports to arrive are analysed although the follow timer no
    // longer runs.
    Restale();
}

void CSpectrumDlg::ShowSpanEndingAt(std::size_t newestIndex) {
    Q_ASSERT(QThread::currentThread() == thread());
    // While measuring, the span stays at the store's end whatever the view shows. An unchanged
    // index needs no new analysis, as changed contents are announced through StoreChanged.
    if (measuring_ || newestIndex == newest_) {
        return;
    }
    newest_ = newestIndex;
    Restale();
}

void CSpectrumDlg::StoreChanged() {
    Restale();
}

// A pending shot is left to run, not restarted, so a steady stream of changes cannot keep pushing
// the analysis back. A hidden window only keeps the mark, and showEvent acts on it.
void CSpectrumDlg::Restale() {
    stale_ = true;
    if (isVisible() && !updateTimer_.isActive()) {
        updateTimer_.start();
    }
}

// Skips the coalescing wait. A large span still goes to the worker, so its result may not be there
// yet on return.
void CSpectrumDlg::Flush() {
    updateTimer_.stop();
    Analyse();
}

void CSpectrumDlg::Analyse() {
    if (!stale_ || !isVisible()) {
        return;
    }
    // Cleared before the work starts, so a change that comes while the worker is busy marks the
    // result stale again.
    stale_ = false;
    const std::size_t length = Chosen(spanBox_);
    const std::size_t segment = Chosen(segmentBox_);
    const ReportSpan span = SpectrumSpan(newest_, length);
    // Numbered for small spans too, so that a result computed here outdates one still with the
    // worker.
    const std::uint64_t number = ++requested_;
    if (span.count > kLargestSpanOnUiThread) {
        // The request gets buffers of its own, filled here on the UI thread. The worker thus needs
        // no access to the store, and copied_ and blocks_ stay free for small spans.
        SpectrumWorker::Request request{
            number, std::vector<report_log::Report>(span.count), {}, segment, length};
        request.blocks.blockStarts.reserve(ReportStore::kMostBlockStarts + 1);
        store_.CopyBlocks(span.firstIndex, request.reports, request.blocks);
        worker_->Post(std::move(request));
        return;
    }
    system::ClearUpperVectorState();  // the window's paints (QImage::fill) leave it dirty
    copied_.resize(span.count);
    store_.CopyBlocks(span.firstIndex, copied_, blocks_);
    // The Welch object is kept between runs and rebuilt only when the segment length changes.
    if (!welch_ || welch_->SegmentLength() != segment) {
        welch_.emplace(segment);
    }
    Present(number, std::make_shared<const SpectrumAnalysis>(
                        AnalyseSpan(copied_, blocks_, length, *welch_)));
}

// Example: request 7 goes to the worker, then the user picks a small span, and request 8 is
// presented at once. When 7 arrives, requested_ is 8 and the old result is dropped.
void CSpectrumDlg::Present(std::uint64_t number, std::shared_ptr<const SpectrumAnalysis> analysis) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (number != requested_) {
        return;  // an older request's: a newer one is under way
    }
    presented_ = number;
    analysis_ = std::move(analysis);
    const QLocale english(QLocale::English);
    // Tells apart a span without any measured reports from one whose blocks are too short for a
    // single segment.
    plot_->SetEmptyText(
        analysis_->realReports == 0
            ? QStringLiteral("The span holds no measured reports.")
            : QStringLiteral("The span holds less than one segment of %1 measured reports in one "
                             "block.")
                  .arg(english.toString(
                      static_cast<qulonglong>(analysis_->spectrum.segmentLength))));
    ShowInUnit();
    // Without bins there is nothing to write.
    saveCsv_->setEnabled(analysis_->spectrum.Bins() > 0);
    const QString coverage = QString::fromStdString(CoverageText(*analysis_));
    coverage_->setText(analysis_->Partial() ? QStringLiteral("Analysed %1 (partial)").arg(coverage)
                                            : QStringLiteral("Analysed %1").arg(coverage));
}

void CSpectrumDlg::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    if (measuring_) {
        followTimer_.start();
    }
    // Qt already counts the widget as visible during its show event, so Analyse's own check
    // passes.
    if (stale_) {
        Analyse();  // at once: the window shows the current span from its first frame
    }
}

// Both timers rest while hidden. A change still waiting for the update timer is not lost, because
// stale_ stays set until the next showing.
void CSpectrumDlg::hideEvent(QHideEvent* event) {
    followTimer_.stop();
    updateTimer_.stop();
    ToolWindow::hideEvent(event);
}

}  // namespace tarvik::trace
