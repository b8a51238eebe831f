#include "trace/display/label_font.h"

namespace tarvik::trace {

namespace {
// Fits the label between its top at H - 17 and the view's bottom edge.
constexpr int kLabelPixelSize = 12;
}  // namespace

QFont MakeLabelFont() {
    QFont font(QStringLiteral("System"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(kLabelPixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace tarvik::trace
