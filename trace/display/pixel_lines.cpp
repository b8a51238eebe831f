#include "trace/display/pixel_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tarvik::trace {

namespace {

constexpr std::int64_t kDotOn = 3;
constexpr std::int64_t kDotPeriod = 6;

// Offset of the minor coordinate at step t of n: Bresenham's choice, nearest pixel with
// halves away from the start.
std::int64_t MinorOffset(std::int64_t t, std::int64_t minorDelta, std::int64_t n) {
    const std::int64_t magnitude = (2 * t * std::abs(minorDelta) + n) / (2 * n);
    return minorDelta < 0 ? -magnitude : magnitude;
}

}  // namespace

void DrawPixelLine(QImage& image, QPoint from, QPoint to, QRgb colour, LineStyle style) {
    const std::int64_t dx = std::int64_t{to.x()} - from.x();
    const std::int64_t dy = std::int64_t{to.y()} - from.y();
    const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) {
        return;
    }
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t majorStart = xMajor ? from.x() : from.y();
    const std::int64_t minorStart = xMajor ? from.y() : from.x();
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t majorSize = xMajor ? image.width() : image.height();
    const std::int64_t minorSize = xMajor ? image.height() : image.width();

    // Only the steps whose major coordinate lies on the image: a walk far past the left edge
    // costs nothing.
    std::int64_t tFirst = 0;
    std::int64_t tEnd = n;
    if (majorStep > 0) {
        tFirst = std::max(tFirst, -majorStart);
        tEnd = std::min(tEnd, majorSize - majorStart);
    } else {
        tFirst = std::max(tFirst, majorStart - (majorSize - 1));
        tEnd = std::min(tEnd, majorStart + 1);
    }

    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const std::int64_t stride = image.bytesPerLine() / static_cast<std::int64_t>(sizeof(QRgb));
    for (std::int64_t t = tFirst; t < tEnd; ++t) {
        if (style == LineStyle::kDotted && t % kDotPeriod >= kDotOn) {
            continue;
        }
        const std::int64_t minor =
            minorStart + (minorDelta == 0 ? 0 : MinorOffset(t, minorDelta, n));
        if (minor < 0 || minor >= minorSize) {
            continue;
        }
        const std::int64_t major = majorStart + t * majorStep;
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        bits[y * stride + x] = colour;
    }
}

}  // namespace tarvik::trace
