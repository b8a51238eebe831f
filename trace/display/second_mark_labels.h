#pragma once

#include <QFont>
#include <QImage>
#include <cstdint>
#include <unordered_map>

namespace tarvik::trace {

// The boxes of the second-mark labels: the number in black on opaque white, in the label font.
// Rendered once per number and kept, since a pass shows the same few numbers as the last one
// and rendering text is the dearest step of a pass.
class SecondMarkLabels {
  public:
    explicit SecondMarkLabels(QFont font);

    // The box of `second`, anchored at its top-left corner.
    const QImage& Box(std::uint16_t second);

  private:
    // Far more than a view shows at once; a long run's older numbers are dropped together.
    static constexpr std::size_t kMostKept = 256;

    QFont font_;
    std::unordered_map<std::uint16_t, QImage> boxes_;
};

}  // namespace tarvik::trace
