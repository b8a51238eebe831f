#include "trace/display/pixel_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tarvik::trace {

// The minor coordinate at step t of n is Bresenham's choice, the nearest pixel with halves
// away from the start: |offset| = (2 t |minorDelta| + n) / (2 n). It is kept as a quotient and
// remainder that grow by 2 |minorDelta| per step, so the walk divides once, not per pixel.
void DrawPixelLine(const PixelCanvas& canvas, QPoint from, QPoint to, QRgb colour,
                   LineStyle style) {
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
    const std::int64_t majorSize = xMajor ? canvas.width : canvas.height;
    const std::int64_t minorSize = xMajor ? canvas.height : canvas.width;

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
    if (tFirst >= tEnd) {
        return;
    }

    QRgb* const bits = canvas.bits;
    const std::int64_t stride = canvas.stride;
    const std::int64_t minorSign = minorDelta < 0 ? -1 : 1;
    const std::int64_t growth = 2 * std::abs(minorDelta);
    const std::int64_t divisor = 2 * n;
    // Most lines start on the canvas, where the walk needs no division at all.
    std::int64_t magnitude = 0;
    std::int64_t remainder = n;
    std::int64_t phase = 0;
    if (tFirst != 0) {
        magnitude = (tFirst * growth + n) / divisor;
        remainder = (tFirst * growth + n) % divisor;
        phase = tFirst % kDotPeriod;
    }
    const bool dotted = style == LineStyle::kDotted;
    for (std::int64_t t = tFirst; t < tEnd; ++t) {
        if (!dotted || phase < kDotOn) {
            const std::int64_t minor = minorStart + minorSign * magnitude;
            if (minor >= 0 && minor < minorSize) {
                const std::int64_t major = majorStart + t * majorStep;
                const std::int64_t x = xMajor ? major : minor;
                const std::int64_t y = xMajor ? minor : major;
                bits[y * stride + x] = colour;
            }
        }
        remainder += growth;
        while (remainder >= divisor) {
            remainder -= divisor;
            ++magnitude;
        }
        if (++phase == kDotPeriod) {
            phase = 0;
        }
    }
}

}  // namespace tarvik::trace
