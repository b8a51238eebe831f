#include "tilt/slantra_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/drawn_icon.h"

namespace tarvik::tilt {

namespace {

// On the 32 x 32 grid of ui::DrawnIcon.
void DrawIconArt(QPainter& painter) {
    // Orange tile with a dark rim.
    painter.setPen(QPen(QColor(150, 70, 20), 1.0));
    painter.setBrush(QColor(255, 133, 50));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);

    // Dial face with a horizon that leans by about 20 degrees.
    const QPointF centre(16, 17);
    painter.setPen(QPen(QColor(60, 60, 60), 1.2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 11, 11);

    painter.save();
    painter.translate(centre);
    painter.rotate(-20);
    QPainterPath lowerHalf;
    lowerHalf.moveTo(-11, 0);
    lowerHalf.arcTo(QRectF(-11, -11, 22, 22), 180, 180);
    lowerHalf.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 133, 50, 170));
    painter.drawPath(lowerHalf);
    painter.setPen(QPen(QColor(40, 40, 40), 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-10, 0), QPointF(10, 0));
    painter.restore();

    // The true vertical, for comparison.
    painter.setPen(QPen(QColor(40, 40, 40), 1.2, Qt::DashLine));
    painter.drawLine(QPointF(16, 7), QPointF(16, 27));
}

}  // namespace

QIcon MakeSlantraIcon() {
    return ui::DrawnIcon(DrawIconArt);
}

}  // namespace tarvik::tilt
