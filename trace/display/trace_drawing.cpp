#include "trace/display/trace_drawing.h"

#include <QPainter>
#include <QString>
#include <algorithm>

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
    std::uint16_t Report::*count;
};

void DrawGrid(QImage& surface, int width, int height) {
    for (int y = height; y >= 0; y -= kGridSpacing) {
        DrawPixelLine(surface, {0, y}, {width, y}, kGridGrey, LineStyle::kDotted);
    }
    for (int x = width; x >= 0; x -= kGridSpacing) {
        DrawPixelLine(surface, {x, 0}, {x, height}, kGridGrey, LineStyle::kDotted);
    }
}

// Text anchored at its top-left corner, black on an opaque white box. Rendered on its own small
// image and copied in, so the pixel writes of the walk keep their order around it.
void DrawLabel(QImage& surface, QPoint topLeft, const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage box(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
    if (box.isNull()) {
        return;
    }
    box.fill(kWhite);
    {
        QPainter painter(&box);
        painter.setFont(font);
        painter.setPen(QColor(kBlack));
        painter.drawText(0, metrics.ascent(), text);
    }
    const QRect onSurface = QRect(topLeft, box.size()).intersected(surface.rect());
    for (int y = onSurface.top(); y <= onSurface.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(box.constScanLine(y - topLeft.y()));
        auto* to = reinterpret_cast<QRgb*>(surface.scanLine(y));
        std::copy(from + (onSurface.left() - topLeft.x()),
                  from + (onSurface.right() + 1 - topLeft.x()), to + onSurface.left());
    }
}

}  // namespace

void DrawTracePass(QImage& whole, const TracePass& pass, const QFont& labelFont) {
    const int width = pass.view.width();
    const int height = pass.view.height();
    const AxisDisplaySettings& s = pass.settings;
    const std::array<AxisTrace, 3> axes{{
        {s.showX, s.posX, pass.zeroPoints[0], qRgb(192, 0, 0), &Report::x},
        {s.showY, s.posY, pass.zeroPoints[1], qRgb(0, 100, 0), &Report::y},
        {s.showZ, s.posZ, pass.zeroPoints[2], qRgb(0, 0, 255), &Report::z},
    }};

    whole.fill(kWhite);
    // Everything is drawn on the view's part of the surface, sharing its pixels, so whatever
    // falls outside the view (a baseline below it, a deep trace) is clipped and a saved surface
    // is white beyond the view.
    const QSize shownSize = QRect(QPoint(0, 0), pass.view).intersected(whole.rect()).size();
    QImage surface(whole.bits(), shownSize.width(), shownSize.height(), whole.bytesPerLine(),
                   whole.format());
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
            DrawLabel(surface, {x0, height - kLabelTopAboveBottom}, QString::number(report->second),
                      labelFont);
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
