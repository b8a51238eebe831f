#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>

namespace tarvik::trace {

// The dotted pattern of the grid and the marks: kDotOn pixels on, then off to the end of
// kDotPeriod, on from a line's start.
inline constexpr int kDotOn = 3;
inline constexpr int kDotPeriod = 6;

enum class LineStyle {
    kSolid,
    kDotted,  // kDotOn pixels on, the rest of kDotPeriod off, on from the start point
};

// The pixels of an RGB32 image, looked up once for the many lines of a pass.
struct PixelCanvas {
    explicit PixelCanvas(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits())),
          stride(image.bytesPerLine() / static_cast<std::int64_t>(sizeof(QRgb))),
          width(image.width()),
          height(image.height()) {}

    QRgb* bits;
    std::int64_t stride;  // pixels from one row to the next
    std::int64_t width;
    std::int64_t height;
};

// A 1-pixel line from `from` towards `to`, written straight into the pixels: no antialiasing,
// the end point not drawn, clipped to the canvas. Qt's line drawing is too slow for a pass and
// draws the end point.
void DrawPixelLine(const PixelCanvas& canvas, QPoint from, QPoint to, QRgb colour, LineStyle style);

}  // namespace tarvik::trace
