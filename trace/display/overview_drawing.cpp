/*
 * Paints a stretch of a log from ranges prepared per pixel column, without reading the log itself.
 * DrawOverview works in layers, later ones covering earlier ones: background, held span, block
 * lines, envelopes, band labels, frame, time axis and note. One mapping turns report numbers into
 * horizontal positions, while each axis has its own band and vertical scale. Column k is drawn at
 * pixel k of the plot, so the columns must be made for the width that OverviewPlotWidth gives.
 */
#include "trace/display/overview_drawing.h"

#include <QLine>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

#include "trace/display/axis_colours.h"
#include "trace/display/label_font.h"

namespace tarvik::trace {

namespace {

constexpr double kReportsPerSecond = 125.0;
constexpr double kLargestCount = 16383.0;  // the counts' full scale
const QColor kHeldShade(255, 230, 150);
const QColor kBlockLine(110, 110, 110);
const QColor kFrame(160, 160, 160);

// The step of the time marks, in seconds: at least `least`, on a round figure.
double TimeStep(double least) {
    // In rising order, so the first step that is large enough is the smallest one: 7.2 gives 10.
    // Beyond 43200 the step is a day.
    constexpr std::array<double, 16> kSteps{1,   2,   5,   10,   15,   30,   60,    120,
                                            300, 600, 900, 1800, 3600, 7200, 21600, 43200};
    for (const double step : kSteps) {
        if (step >= least) {
            return step;
        }
    }
    return 86400;
}

}  // namespace

int OverviewPlotWidth(int width) {
    // At least 1, so that it can serve as a divisor and a column count in very narrow pictures.
    return std::max(width - 2 * kOverviewMargin, 1);
}

QString OverviewTimeText(std::uint64_t report) {
    // Cut to whole seconds: report 460000 lies at 3680 seconds and reads 1:01:20.
    const auto seconds =
        static_cast<std::uint64_t>(static_cast<double>(report) / kReportsPerSecond);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void DrawOverview(QPainter& painter, QSize size, const OverviewPicture& picture) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const int plotWidth = OverviewPlotWidth(size.width());
    const int plotHeight = std::max(size.height() - kOverviewMargin - kOverviewAxisHeight, 3);
    const QRect plot(kOverviewMargin, kOverviewMargin, plotWidth, plotHeight);
    // Pixels per report; an empty picture has 0 here instead of a division by zero.
    const double perReport =
        picture.count == 0 ? 0 : plotWidth / static_cast<double>(picture.count);
    const auto xOf = [&](std::uint64_t report) {
        // Both numbers become doubles before the subtraction, so a report ahead of the first shown
        // lands left of the plot; an unsigned difference would wrap.
        return plot.left() +
               (static_cast<double>(report) - static_cast<double>(picture.first)) * perReport;
    };

    if (picture.held && picture.count > 0) {
        // Clipped to the plot. A span wholly out of view ends with right not above left and is not
        // drawn. The + 1 is there because QRect::right() is the last pixel inside, not the edge
        // after it.
        const double left = std::max<double>(xOf(picture.held->first), plot.left());
        const double right =
            std::min<double>(xOf(picture.held->first + picture.held->second), plot.right() + 1);
        if (right > left) {
            painter.fillRect(QRectF(left, plot.top(), std::max(right - left, 1.0), plot.height()),
                             kHeldShade);
        }
    }

    // Under the envelopes, which must never hide a report.
    painter.setPen(QPen(kBlockLine, 1, Qt::DashLine));
    for (const std::uint64_t start : picture.blockStarts) {
        const double x = xOf(start);
        // The log's own beginning separates nothing and gets no line.
        if (start > 0 && x >= plot.left() && x <= plot.right()) {
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }

    // One band an axis, from the axis's smallest count in the log at the bottom to its largest
    // at the top.
    const double band = plot.height() / 3.0;
    std::vector<QLineF> lines;
    lines.reserve(picture.columns.size());
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // X has the top band. The 2 pixels here and the band - 4 of travel below keep neighbouring
        // envelopes apart.
        const double bottom = plot.top() + band * static_cast<double>(axis + 1) - 2;
        const report_log::AxisRange& whole = picture.whole.axes[axis];
        const double low = whole.Empty() ? 0 : whole.min;
        // An axis that held one count throughout would have span 0; with 1 its line lies at the
        // band's bottom.
        const double span = whole.Empty() ? kLargestCount : std::max(whole.max - low, 1.0);
        const auto yOf = [&](std::uint16_t count) {
            // Rows grow downwards, hence the subtraction. With a range of 8000 to 8400, count 8100
            // lies a quarter of the way up.
            return bottom - std::clamp((count - low) / span, 0.0, 1.0) * (band - 4);
        };
        lines.clear();
        for (std::size_t column = 0; column < picture.columns.size(); ++column) {
            const report_log::AxisRange& range = picture.columns[column].axes[axis];
            // A column without reports stays a gap in the envelope.
            if (range.Empty()) {
                continue;
            }
            const double x = plot.left() + static_cast<double>(column) + 0.5;
            // A range of one count still gets its pixel.
            lines.emplace_back(x, yOf(range.max) - 0.5, x, yOf(range.min) + 0.5);
        }
        painter.setPen(QPen(QColor(kAxisColours[axis]), 1));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    painter.setFont(MakeLabelFont());
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (picture.bandLabels[axis].isEmpty()) {
            continue;
        }
        const QRectF room(plot.left() + 2, plot.top() + band * static_cast<double>(axis) + 1,
                          plot.width() - 4, 12);
        // Measured first, so the white covers just the text and 2 pixels on either side, not the
        // envelope across the whole band.
        const QRectF text =
            painter.boundingRect(room, Qt::AlignRight | Qt::AlignTop, picture.bandLabels[axis]);
        painter.fillRect(text.adjusted(-2, 0, 2, 0), Qt::white);
        painter.setPen(QColor(kAxisColours[axis]));
        painter.drawText(room, Qt::AlignRight | Qt::AlignTop, picture.bandLabels[axis]);
    }

    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced to stay on the plot.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));

    // The time axis: marks on round steps at least 90 pixels apart.
    painter.setFont(MakeLabelFont());
    painter.setPen(Qt::black);
    const int axisTop = plot.bottom() + 2;
    if (picture.count > 0) {
        const double secondsShown = static_cast<double>(picture.count) / kReportsPerSecond;
        // The time that 90 pixels stand for: 800 seconds on 900 pixels give 80, so the step is 120
        // seconds and the marks stand 135 pixels apart.
        const double step = TimeStep(secondsShown * 90.0 / plotWidth);
        const double firstSecond = static_cast<double>(picture.first) / kReportsPerSecond;
        // Begins at the first multiple of the step within view, so marks keep to round log times:
        // from second 130 with step 60, the first is at 180.
        for (double second = std::ceil(firstSecond / step) * step;
             second <= firstSecond + secondsShown; second += step) {
            const auto report = static_cast<std::uint64_t>(second * kReportsPerSecond);
            const double x = xOf(report);
            painter.drawLine(QPointF(x, axisTop), QPointF(x, axisTop + 3));
            // Kept inside the picture at its ends.
            const double left = std::clamp(x - 45, 0.0, std::max(size.width() - 90.0, 0.0));
            // A label pushed right at the left end is left-aligned, one pushed left at the right
            // end is right-aligned, and one that was not moved is centred under its mark.
            painter.drawText(QRectF(left, axisTop + 3, 90, 12),
                             (x - 45 < left   ? Qt::AlignLeft
                              : x - 45 > left ? Qt::AlignRight
                                              : Qt::AlignHCenter) |
                                 Qt::AlignTop,
                             OverviewTimeText(report));
        }
    }
    // Drawn last so that nothing covers it, in the label font and black pen set for the time axis.
    if (!picture.note.isEmpty()) {
        // In the plot's corner, on white, where any size shows it.
        const QRect room(plot.left() + 1, plot.top() + 1, plot.width() - 2, 14);
        const QRect text = painter.fontMetrics().boundingRect(room, Qt::AlignLeft, picture.note);
        painter.fillRect(text.adjusted(-2, 0, 2, 0), Qt::white);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop, picture.note);
    }
}

}  // namespace tarvik::trace
