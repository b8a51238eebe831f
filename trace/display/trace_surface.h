#pragma once

#include <QColor>
#include <QImage>

namespace tarvik::trace {

// The off-screen surface every pass draws on: made once, never resized.
inline constexpr int kTraceSurfaceWidth = 1280;
inline constexpr int kTraceSurfaceHeight = 600;

inline QImage MakeTraceSurface() {
    QImage surface(kTraceSurfaceWidth, kTraceSurfaceHeight, QImage::Format_RGB32);
    surface.fill(Qt::white);
    return surface;
}

}  // namespace tarvik::trace
