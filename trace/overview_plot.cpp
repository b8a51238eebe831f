/*
 * Turns wheel, drag and click into a new range or a request, and keeps the picture that a repaint
 * draws. A new source, range or width goes through Recompute, which asks the source for fresh
 * columns and schedules a repaint. MeasureWhole takes the ranges over the whole log for the band
 * labels, so it runs when the source, its length or the labelling changes, not on zooming.
 */
#include "trace/overview_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tarvik::trace {

namespace {

// A wheel notch zooms in or out by this much.
constexpr double kNotchFactor = 0.8;
// A press and release closer than this is a click, not a drag.
constexpr double kClickSlop = 3;

}  // namespace

OverviewPlot::OverviewPlot(QWidget* parent) : QWidget(parent) {
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
}

void OverviewPlot::ShowSource(std::uint64_t total, std::vector<std::uint64_t> blockStarts,
                              EnvelopeSource source) {
    source_ = std::move(source);
    allBlockStarts_ = std::move(blockStarts);
    scale_.SetTotal(total);
    scale_.ShowAll();
    MeasureWhole();
    Recompute();
}

void OverviewPlot::Grow(std::uint64_t total, std::vector<std::uint64_t> blockStarts) {
    allBlockStarts_ = std::move(blockStarts);
    scale_.SetTotal(total);
    MeasureWhole();
    Recompute();
}

// Asking for a single column over all reports gives each axis's lowest and highest count. Without
// a source or reports the ranges stay at their default, and an axis with an empty range gets an
// empty label.
void OverviewPlot::MeasureWhole() {
    picture_.whole = source_ && scale_.Total() > 0 ? source_(0, scale_.Total(), 1).front()
                                                   : report_log::ReportRange();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const report_log::AxisRange& range = picture_.whole.axes[axis];
        picture_.bandLabels[axis] =
            bandLabel_ && !range.Empty() ? bandLabel_(axis, range.min, range.max) : QString();
    }
}

void OverviewPlot::SetBandLabel(BandLabel label) {
    bandLabel_ = std::move(label);
    MeasureWhole();
    update();
}

void OverviewPlot::SetHeld(std::optional<std::pair<std::uint64_t, std::uint64_t>> held) {
    picture_.held = held;
    update();
}

void OverviewPlot::SetNote(const QString& note) {
    picture_.note = note;
    update();
}

void OverviewPlot::ZoomAround(double x, double factor) {
    scale_.ZoomAround(x, factor);
    Recompute();
}

void OverviewPlot::Recompute() {
    scale_.SetWidth(OverviewPlotWidth(width()));
    picture_.first = scale_.First();
    picture_.count = scale_.Count();
    picture_.total = scale_.Total();
    picture_.columns = source_ && scale_.Count() > 0
                           ? source_(scale_.First(), scale_.Count(), scale_.Width())
                           : OverviewColumns();
    picture_.blockStarts.clear();
    // One past the last shown report: with first 100 and count 50, a block starting at 149 is kept
    // and one at 150 is not.
    const std::uint64_t end = scale_.First() + scale_.Count();
    for (const std::uint64_t start : allBlockStarts_) {
        if (start >= scale_.First() && start < end) {
            picture_.blockStarts.push_back(start);
        }
    }
    update();
}

void OverviewPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawOverview(painter, size(), picture_);
}

void OverviewPlot::resizeEvent(QResizeEvent*) {
    Recompute();
}

void OverviewPlot::wheelEvent(QWheelEvent* event) {
    // Qt counts 120 units to a wheel notch. Two notches forward give a factor of 0.8 squared,
    // 0.64, and one back gives 1.25.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) {
        ZoomAround(PlotX(event->position().x()), std::pow(kNotchFactor, notches));
    }
    event->accept();
}

void OverviewPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressX_ = event->position().x();
        lastX_ = *pressX_;
        dragged_ = false;
    }
}

void OverviewPlot::mouseMoveEvent(QMouseEvent* event) {
    if (!pressX_ || (event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    const double x = event->position().x();
    // Once past the slop it stays a drag, even if the pointer returns. Until then lastX_ holds the
    // press position, so a press at 100 moved to 102 and then 105 pans by 5 at once.
    dragged_ = dragged_ || std::abs(x - *pressX_) > kClickSlop;
    if (dragged_) {
        scale_.PanBy(x - lastX_);
        lastX_ = x;
        Recompute();
    }
}

void OverviewPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressX_) {
        return;
    }
    pressX_.reset();
    if (!dragged_ && scale_.Count() > 0) {
        Q_EMIT SpanWanted(scale_.ReportAt(PlotX(event->position().x())));
    }
}

}  // namespace tarvik::trace
