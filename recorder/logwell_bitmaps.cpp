/*
 * Paints the menu pictures at run time, each on its own transparent pixmap from Blank, with the
 * disk shape shared through ui::DrawDisk.
 */
#include "recorder/logwell_bitmaps.h"

#include <QPainter>

#include "ui/disk_picture.h"

namespace tarvik::recorder {

namespace {

const QColor kInk(50, 50, 60);
const QColor kRecordRed(220, 30, 30);

QPixmap Blank(int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined content, so it must be filled before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap DrawDiskBitmap() {
    QPixmap pixmap = Blank(16);
    QPainter painter(&pixmap);
    ui::DrawDisk(painter, QRectF(1.5, 1.5, 13, 13));
    return pixmap;
}

QPixmap DrawListDiskBitmap() {
    QPixmap pixmap = Blank(16);
    QPainter painter(&pixmap);
    painter.setPen(QPen(kInk, 1.0));
    painter.setBrush(Qt::white);
    // Half-pixel corners let the one-pixel pen cover whole pixels.
    painter.drawRect(QRectF(0.5, 0.5, 10, 12));
    for (int y = 3; y <= 11; y += 2) {
        painter.drawLine(2, y, 9, y);
    }
    // Drawn last, so the disk covers the lower right corner of the list.
    ui::DrawDisk(painter, QRectF(7.5, 7.5, 8, 8));
    return pixmap;
}

QPixmap DrawCrossBitmap() {
    QPixmap pixmap = Blank(16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kRecordRed, 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return pixmap;
}

}  // namespace tarvik::recorder
