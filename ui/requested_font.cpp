#include "ui/requested_font.h"

#include <QFontMetrics>

namespace tarvik::ui {

namespace {

QFont Face(const QString& face, QFont::Weight weight) {
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(weight);
    return font;
}

}  // namespace

QFont FontOfPointSize(const QString& face, int points, QFont::Weight weight) {
    QFont font = Face(face, weight);
    font.setPointSize(points);
    return font;
}

QFont FontOfCellHeight(const QString& face, int cellHeight, QFont::Weight weight) {
    QFont font = Face(face, weight);
    // The em is smaller than the cell by the face's leading; step down until the cell fits.
    for (int pixels = cellHeight; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= cellHeight) {
            break;
        }
    }
    return font;
}

}  // namespace tarvik::ui
