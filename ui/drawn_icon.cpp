/*
 * Renders one drawing routine into pixmaps of several sizes and collects them in an icon.
 */
#include "ui/drawn_icon.h"

#include <QPixmap>

namespace tarvik::ui {

QIcon DrawnIcon(const std::function<void(QPainter& painter)>& drawArt) {
    constexpr double kGrid = 32.0;
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // The scale is 0.5 for 16 pixels and 2 for 64.
            painter.scale(size / kGrid, size / kGrid);
            drawArt(painter);
        }
        // The painter's block has closed by now, so painting has ended before the pixmap is
        // copied.
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace tarvik::ui
