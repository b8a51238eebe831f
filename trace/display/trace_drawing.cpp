#include "trace/display/trace_drawing.h"

#include <algorithm>

#include "trace/display/axis_colours.h"
#include "trace/display/pixel_lines.h"

namespace tarvik::trace {

namespace {

constexpr int kGridSpacing = 25;
constexpr std::int32_t kRowsPerAmplitudeStep = 60;
constexpr int kLabelTopAboveBottom = 17;
constexpr int kMarkLineEndAboveBottom = 14;

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGridGrey = qRgb(192, 192, 192);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kCursorOrange = qRgb(240, 130, 30);

struct AxisTrace {
    bool shown;
    std::int32_t pos;
    std::int32_t zero;
    QRgb colour;
    std::uint16_t report_log::Report::*count;
};

// The dotted grid: horizontal lines from (0, y) to (W, y) for y = H, H - 25, ... and vertical
// lines from (x, 0) to (x, H) for x = W, W - 25, ..., each dotted as a kDotted line from
// its start. Written row by row, which gives the same pixels as line after line without a
// cache miss for every pixel of a vertical line.
void DrawGrid(const PixelCanvas& surface, int width, int height) {
    const int rows = std::min<int>(height + 1, static_cast<int>(surface.height));
    const int columns = std::min<int>(width, static_cast<int>(surface.width));
    const int firstColumn = width % kGridSpacing;
    for (int y = 0; y < rows; ++y) {
        QRgb* row = surface.bits + y * surface.stride;
        if ((height - y) % kGridSpacing == 0) {
            for (int x = 0; x < columns; x += kDotPeriod) {
                std::fill(row + x, row + std::min(x + kDotOn, columns), kGridGrey);
            }
        }
        if (y < height && y % kDotPeriod < kDotOn) {
            for (int x = firstColumn; x <= width && x < surface.width; x += kGridSpacing) {
                row[x] = kGridGrey;
            }
        }
    }
}

// A label box copied in at its top-left corner, so the pixel writes of the walk keep their
// order around it.
void DrawLabel(QImage& surface, QPoint topLeft, const QImage& box) {
    const QRect onSurface = QRect(topLeft, box.size()).intersected(surface.rect());
    for (int y = onSurface.top(); y <= onSurface.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(box.constScanLine(y - topLeft.y()));
        auto* to = reinterpret_cast<QRgb*>(surface.scanLine(y));
        std::copy(from + (onSurface.left() - topLeft.x()),
                  from + (onSurface.right() + 1 - topLeft.x()), to + onSurface.left());
    }
}

}  // namespace

void DrawTracePass(QImage& whole, const TracePass& pass, SecondMarkLabels& labels) {
    const int width = pass.view.width();
    const int height = pass.view.height();
    const AxisDisplaySettings& s = pass.settings;
    const std::array<AxisTrace, 3> axes{{
        {s.showX, s.posX, pass.zeroPoints[0], kAxisColours[0], &report_log::Report::x},
        {s.showY, s.posY, pass.zeroPoints[1], kAxisColours[1], &report_log::Report::y},
        {s.showZ, s.posZ, pass.zeroPoints[2], kAxisColours[2], &report_log::Report::z},
    }};

    whole.fill(kWhite);
    // Everything is drawn on the view's part of the surface, sharing its pixels, so whatever
    // falls outside the view (a baseline below it, a deep trace) is clipped and a saved surface
    // is white beyond the view.
    const QSize shownSize = QRect(QPoint(0, 0), pass.view).intersected(whole.rect()).size();
    QImage shown(whole.bits(), shownSize.width(), shownSize.height(), whole.bytesPerLine(),
                 whole.format());
    const PixelCanvas surface(shown);
    DrawGrid(surface, width, height);
    for (const AxisTrace& axis : axes) {
        if (axis.shown) {
            DrawPixelLine(surface, {0, axis.pos}, {width, axis.pos}, kBlack, LineStyle::kSolid);
        }
    }

    // Exact 32-bit arithmetic, product before the truncating division; each trace's first
    // segment starts on its baseline.
    const std::int32_t k = height / kRowsPerAmplitudeStep;
    std::array<std::int32_t, 3> prev{0, 0, 0};
    std::int32_t x0 = width;
    for (auto report = pass.reports.rbegin(); report != pass.reports.rend(); ++report) {
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const AxisTrace& axis = axes[a];
            if (!axis.shown) {
                continue;
            }
            const std::int32_t value = std::int32_t{(*report).*axis.count} - axis.zero;
            DrawPixelLine(surface, {x0, axis.pos - (prev[a] * k) / s.yScale},
                          {x0 - s.xScale, axis.pos - (value * k) / s.yScale}, axis.colour,
                          LineStyle::kSolid);
            prev[a] = value;
        }
        if (report->second != 0) {
            DrawLabel(shown, {x0, height - kLabelTopAboveBottom}, labels.Box(report->second));
            DrawPixelLine(surface, {x0, 0}, {x0, height - kMarkLineEndAboveBottom}, kBlack,
                          LineStyle::kDotted);
        }
        x0 -= s.xScale;
    }

    if (pass.cursorX) {
        DrawPixelLine(surface, {*pass.cursorX, 0}, {*pass.cursorX, height}, kCursorOrange,
                      LineStyle::kDotted);
    }
}

}  // namespace tarvik::trace
