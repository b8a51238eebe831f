#pragma once

#include <QImage>
#include <QPoint>

namespace tarvik::trace {

enum class LineStyle {
    kSolid,
    kDotted,  // three pixels on, three off, on from the start point
};

// A 1-pixel line from `from` towards `to`, written straight into the pixels of an RGB32 image:
// no antialiasing, the end point not drawn, clipped to the image. Qt's line drawing is too slow
// for a pass and draws the end point.
void DrawPixelLine(QImage& image, QPoint from, QPoint to, QRgb colour, LineStyle style);

}  // namespace tarvik::trace
