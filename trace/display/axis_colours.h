#pragma once

#include <QRgb>
#include <array>

namespace tarvik::trace {

// The colours of the X, Y and Z traces, which every picture of an axis shares.
inline constexpr std::array<QRgb, 3> kAxisColours{qRgb(192, 0, 0), qRgb(0, 100, 0),
                                                  qRgb(0, 0, 255)};

}  // namespace tarvik::trace
