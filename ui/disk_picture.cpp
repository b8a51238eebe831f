/*
 * Paints a disk from a polygon and rectangles scaled to the box, each later shape covering those
 * beneath. The painter keeps the last pen and brush set here.
 */
#include "ui/disk_picture.h"

#include <QPainter>
#include <QPolygonF>
#include <QRectF>

namespace tarvik::ui {

namespace {

const QColor kDiskBlue(50, 90, 170);

}  // namespace

void DrawDisk(QPainter& painter, const QRectF& box) {
    // Drawn on a grid of 17 by 18 units, the size of the toolbar's picture.
    const qreal unitX = box.width() / 17.0;
    const qreal unitY = box.height() / 18.0;
    // In a 34 by 36 box a unit is 2 pixels, so at(15, 0) lies 30 pixels right of the box's left
    // edge.
    const auto at = [&](qreal x, qreal y) {
        return QPointF(box.left() + x * unitX, box.top() + y * unitY);
    };
    const auto rect = [&](qreal x, qreal y, qreal width, qreal height) {
        return QRectF(at(x, y), QSizeF(width * unitX, height * unitY));
    };
    painter.setPen(QPen(QColor(20, 40, 90), 1.0));
    painter.setBrush(kDiskBlue);
    painter.drawPolygon(QPolygonF({at(0, 0), at(15, 0), at(17, 2), at(17, 18), at(0, 18)}));
    painter.setBrush(Qt::white);
    painter.drawRect(rect(3, 0, 11, 7));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(rect(4, 11, 9, 7));
    // fillRect draws no outline, unlike drawRect, which uses the pen.
    painter.fillRect(rect(9.5, 1, 2.5, 5), kDiskBlue);
}

}  // namespace tarvik::ui
