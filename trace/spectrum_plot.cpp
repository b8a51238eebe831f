/*
 * Paints the amplitude curves over a grid kept in a pixmap and tells, by a signal, the values
 * under the pointer. The setters store their state and schedule a repaint; those whose state
 * enters the read-out also emit it at once. A paint chooses the value scale from the shown axes,
 * redraws the grid pixmap if it no longer fits, then adds curves, peak markers and the pointer's
 * line. The line and the read-out both ask BinUnderPointer, so they speak of the same bin.
 */
#include "trace/spectrum_plot.h"
#include "system/vector_state.h"
#include "trace/display/axis_colours.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "spectrum/segment_length.h"
#include "trace/core/acceleration_text.h"

namespace tarvik::trace {

namespace {

// The traces' colours: X red, Y green, Z blue.
const std::array<QString, 3> kAxisNames{QStringLiteral("X"), QStringLiteral("Y"),
                                        QStringLiteral("Z")};
const QColor kGrid(220, 220, 220);
const QColor kFrame(120, 120, 120);
const QColor kPartial(200, 90, 0);

// Half the report rate, above which sampled data carries no frequency of its own; XOf puts it at
// the right end of the area.
constexpr double kHighestHz = spectrum::kReportRateHz / 2;
constexpr int kLeftMargin = 56;
constexpr int kRightMargin = 12;
constexpr int kTopMargin = 18;  // the caption's line
constexpr int kBottomMargin = 22;

QString ValueText(double value) {
    return QString::number(value, 'g', 6);
}

// With left 56 and width 500, a quarter of kHighestHz lands at 56 + 125 = 181.
double XOf(const QRect& area, double hz) {
    return area.left() + area.width() * hz / kHighestHz;
}

// Fraction 0 lies on the bottom line and larger fractions lie higher, since widget coordinates
// grow downwards.
double YAt(const QRect& area, double fraction) {
    return area.bottom() - area.height() * fraction;
}

double YOf(const QRect& area, const SpectrumValueAxis& axis, double value) {
    return YAt(area, axis.FractionOf(value));
}

}  // namespace

SpectrumPlot::SpectrumPlot(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and the read-out would
    // not follow a bare pointer.
    setMouseTracking(true);
    // Qt then erases nothing before a paint, so paintEvent must cover the whole widget; the grid
    // pixmap does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SpectrumPlot::Show(std::shared_ptr<const SpectrumAnalysis> analysis) {
    analysis_ = std::move(analysis);
    update();
    // The pointer may rest while the analysis under it changes, so the text is told again without
    // a mouse move.
    TellReadOut();
}

void SpectrumPlot::SetAxisShown(std::size_t axis, bool shown) {
    shown_[axis] = shown;
    update();
    TellReadOut();
}

// The read-out gives amplitudes, not positions, so it stays as it is.
void SpectrumPlot::SetLogarithmic(bool logarithmic) {
    logarithmic_ = logarithmic;
    update();
}

// Converts nothing: Show must be given values already in this unit. Both calls emit the read-out,
// so between them it can pair the old values with the new unit or the reverse.
void SpectrumPlot::SetUnit(AccelerationUnit unit, const QString& label) {
    unit_ = unit;
    unitLabel_ = label;
    update();
    TellReadOut();
}

QString SpectrumPlot::ValueOf(double amplitude) const {
    return QString::fromStdString(SmallAccelerationNumber(amplitude, unit_));
}

void SpectrumPlot::SetEmptyText(const QString& text) {
    emptyText_ = text;
    update();
}

QRect SpectrumPlot::PlotArea() const {
    // A widget of 600 by 300 leaves 600 - 56 - 12 = 532 by 300 - 18 - 22 = 260.
    return rect().adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

void SpectrumPlot::DrawGrid(QPainter& painter, const SpectrumValueAxis& valueAxis) const {
    const QRect area = PlotArea();
    // A new pixmap starts with undefined content, so the margins need filling as well as the plot
    // area.
    painter.fillRect(rect(), Qt::white);
    // Every 5 Hz, labelled every 10 Hz; the value axis's steps.
    const QFontMetrics metrics(font());
    for (int hz = 0; hz <= static_cast<int>(kHighestHz); hz += 5) {
        const double x = XOf(area, hz);
        painter.setPen(kGrid);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        if (hz % 10 == 0) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(x - 30, area.bottom() + 3, 60, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(hz));
        }
    }
    // The pen is still black from the loop's last label, which holds as long as the loop ends on a
    // multiple of 10.
    painter.drawText(QRectF(area.right() - 60, area.bottom() + 3, 60, metrics.height()),
                     Qt::AlignRight | Qt::AlignTop, QStringLiteral("Hz"));
    for (const double value : valueAxis.GridValues()) {
        const double y = YOf(area, valueAxis, value);
        painter.setPen(kGrid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, kLeftMargin - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, ValueText(value));
    }
    painter.setPen(kFrame);
    painter.drawRect(area);
    painter.drawText(
        QRectF(area.left(), 0, area.width(), kTopMargin), Qt::AlignLeft | Qt::AlignVCenter,
        valueAxis.logarithmic ? QStringLiteral("amplitude, %1 (logarithmic)").arg(unitLabel_)
                              : QStringLiteral("amplitude, %1").arg(unitLabel_));
}

void SpectrumPlot::paintEvent(QPaintEvent*) {
    const QRect area = PlotArea();
    const auto xOf = [&](double hz) { return XOf(area, hz); };
    const spectrum::Spectrum& result = analysis_->spectrum;
    // Hidden axes do not stretch the scale: with largest values 3, 8 and 5 and Y hidden, it is
    // chosen for 5. With no axis shown it is chosen for 0.
    double largest = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (shown_[axis]) {
            largest = std::max(largest, analysis_->largest[axis]);
        }
    }
    const SpectrumValueAxis valueAxis = ChooseValueAxis(largest, logarithmic_);
    const auto yOf = [&](double value) { return YOf(area, valueAxis, value); };

    // The grid and its texts change only with the size and the scale: drawn once for them.
    if (grid_.size() != size() * devicePixelRatioF() || gridAxis_ != valueAxis ||
        gridUnitLabel_ != unitLabel_) {
        // The pixmap is made in device pixels to stay sharp: 600 by 300 at a ratio of 1.5 makes
        // 900 by 450. Setting the ratio lets DrawGrid keep working in widget coordinates.
        grid_ = QPixmap(size() * devicePixelRatioF());
        grid_.setDevicePixelRatio(devicePixelRatioF());
        QPainter gridPainter(&grid_);
        // A painter on a pixmap does not take over the widget's font, while DrawGrid measures its
        // text boxes with that font.
        gridPainter.setFont(font());
        DrawGrid(gridPainter, valueAxis);
        gridAxis_ = valueAxis;
        gridUnitLabel_ = unitLabel_;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, grid_);
    const QFontMetrics metrics(font());
    // A span without reports is partial too, but the empty text speaks for it.
    if (analysis_->Partial() && analysis_->spanReports > 0) {
        painter.setPen(kPartial);
        painter.drawText(QRectF(area.left(), 0, area.width(), kTopMargin),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("partial span: reads low"));
    }

    if (result.Bins() == 0) {
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, emptyText_);
        return;
    }

    painter.setRenderHint(QPainter::Antialiasing);
    // QRect's right() is left + width - 1, while XOf puts kHighestHz at left + width; the extra
    // pixel keeps the curve's end.
    painter.setClipRect(area.adjusted(0, 0, 1, 1));
    int legendRow = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (!shown_[axis]) {
            continue;
        }
        const auto& values = result.amplitude[axis];
        fractions_.resize(values.size());
        system::ClearUpperVectorState();  // the fill and the curves before leave it dirty
        valueAxis.FractionsOf(values, fractions_);
        curve_.resize(static_cast<qsizetype>(values.size()));
        for (std::size_t bin = 0; bin < values.size(); ++bin) {
            curve_[static_cast<qsizetype>(bin)] =
                QPointF(xOf(result.FrequencyOf(bin)), YAt(area, fractions_[bin]));
        }
        // Plain lines: antialiased ones cost several times as much, four times a second.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // This pen also serves the marker's outline and both peak texts below, which gives them
        // the axis's colour.
        painter.setPen(QPen(QColor(kAxisColours[axis]), 1));
        painter.drawPolyline(curve_);
        painter.setRenderHint(QPainter::Antialiasing);

        const std::optional<SpectrumAnalysis::AxisPeak>& peak = analysis_->peaks[axis];
        // Leaving here is fine for the next axis: clipping is still on, and no legend row was
        // used.
        if (!peak) {
            continue;
        }
        const spectrum::Tone& tone = peak->tone;
        // The marker stands on the peak's bin and so on the drawn curve; the texts take their
        // figures from the tone.
        const QPointF tip(xOf(result.FrequencyOf(peak->peak.bin)), yOf(peak->peak.value));
        // Above the peak, or below it where the plot's top leaves no room.
        const double side = tip.y() - 10 < area.top() ? 1.0 : -1.0;
        // Markers and labels may reach past the plot area, so clipping is off for them and comes
        // back on before the next curve.
        painter.setClipping(false);
        painter.setBrush(QColor(kAxisColours[axis]));
        // With the area's top at 18, a tip at 25 gives 15, which is above the top: side is 1 and
        // the triangle's base lies at 34, below the tip. A tip at 100 has its base at 91.
        painter.drawPolygon(
            QPolygonF({tip, tip + QPointF(-5, 9 * side), tip + QPointF(5, 9 * side)}));
        const QString label = QStringLiteral("%1  %2 Hz  %3")
                                  .arg(kAxisNames[axis])
                                  .arg(tone.frequencyHz, 0, 'f', 2)
                                  .arg(ValueOf(tone.amplitude));
        painter.drawText(tip + QPointF(7, side < 0 ? -4 : 12),
                         QString::number(tone.frequencyHz, 'f', 2));
        painter.drawText(QRectF(area.right() - 180, area.top() + 4 + legendRow * metrics.height(),
                                174, metrics.height()),
                         Qt::AlignRight | Qt::AlignTop, QStringLiteral("peak ") + label);
        // Counts listed peaks, not axes: with Y hidden, Z moves up to the row under X.
        ++legendRow;
        painter.setClipping(true);
    }

    if (const std::optional<std::size_t> bin = BinUnderPointer()) {
        painter.setPen(QPen(kFrame, 1, Qt::DashLine));
        const double x = xOf(result.FrequencyOf(*bin));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
}

// Only the horizontal position counts, so the pointer may also be above or below the plot area.
// The bounds keep the fraction from 0 to below 1: at right() it is (width - 1) / width.
std::optional<std::size_t> SpectrumPlot::BinUnderPointer() const {
    const QRect area = PlotArea();
    const spectrum::Spectrum& result = analysis_->spectrum;
    if (!pointerX_ || result.Bins() == 0 || *pointerX_ < area.left() || *pointerX_ > area.right() ||
        area.width() <= 0) {
        return std::nullopt;
    }
    return BinAtFraction(static_cast<double>(*pointerX_ - area.left()) / area.width(),
                         result.Bins());
}

void SpectrumPlot::TellReadOut() {
    const std::optional<std::size_t> bin = BinUnderPointer();
    if (!bin) {
        // The empty text tells listeners to clear what they showed.
        Q_EMIT ReadOutChanged({});
        return;
    }
    const spectrum::Spectrum& result = analysis_->spectrum;
    QString text = QStringLiteral("%1 Hz").arg(result.FrequencyOf(*bin), 0, 'f', 2);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (shown_[axis]) {
            text += QStringLiteral("    %1 %2")
                        .arg(kAxisNames[axis])
                        .arg(ValueOf(result.amplitude[axis][*bin]));
        }
    }
    // A string_view need not end in a null character, so its length is passed along.
    const std::string_view symbol = UnitSymbol(unit_);
    Q_EMIT ReadOutChanged(text + QStringLiteral(" ") +
                          QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size())));
}

void SpectrumPlot::mouseMoveEvent(QMouseEvent* event) {
    pointerX_ = static_cast<int>(event->position().x());
    TellReadOut();
    update();
    QWidget::mouseMoveEvent(event);
}

void SpectrumPlot::leaveEvent(QEvent* event) {
    // Reset first, so that TellReadOut finds no bin and sends the empty text.
    pointerX_.reset();
    TellReadOut();
    update();
    QWidget::leaveEvent(event);
}

}  // namespace tarvik::trace
