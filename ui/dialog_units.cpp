#include "ui/dialog_units.h"

#include <QFontMetrics>

namespace tarvik::ui {

namespace {

// Rounded a * b / c, as the platform's dialog-unit conversion computes it.
int MulDivRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& dialogFont) {
    const QFontMetrics metrics(dialogFont);
    // The average width is measured over the Latin letters, rounded to whole pixels.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseWidth_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    baseHeight_ = metrics.height();
}

int DialogUnits::X(int units) const {
    return MulDivRounded(units, baseWidth_, 4);
}

int DialogUnits::Y(int units) const {
    return MulDivRounded(units, baseHeight_, 8);
}

// Edges are converted, not the extent, so that neighbouring controls meet without gaps.
QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return QRect(QPoint(X(x), Y(y)), QPoint(X(x + width) - 1, Y(y + height) - 1));
}

QSize DialogUnits::Size(int width, int height) const {
    return QSize(X(width), Y(height));
}

}  // namespace tarvik::ui
