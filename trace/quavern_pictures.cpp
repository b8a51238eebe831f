/*
 * Paints each toolbar picture from lines and simple shapes onto a small transparent pixmap.
 * DrawToolbarPicture prepares the pixmap and an antialiasing painter, then hands the painter to
 * the helper for the wanted picture. The helpers set their own pens and brushes and paint from
 * back to front, so the order of their calls decides what covers what.
 */
#include "trace/quavern_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "trace/display/axis_colours.h"
#include "ui/disk_picture.h"

namespace tarvik::trace {

namespace {

// The coordinates in the helpers are fixed numbers within this size; changing it does not scale
// the pictures.
constexpr int kPictureWidth = 24;
constexpr int kPictureHeight = 23;

// The trace colours of the view, so the pictures speak its language.
const QColor kXTrace(kAxisColours[0]);
const QColor kYTrace(kAxisColours[1]);
const QColor kZTrace(kAxisColours[2]);
const QColor kOutline(60, 60, 60);

// The corners lie on half pixels, so that a pen one pixel wide fills whole pixels and stays sharp
// under antialiasing. The other outlines here mostly do the same.
void DrawSheet(QPainter& painter) {
    QPainterPath sheet;
    sheet.moveTo(5.5, 2.5);
    sheet.lineTo(14.5, 2.5);
    sheet.lineTo(18.5, 6.5);
    sheet.lineTo(18.5, 20.5);
    sheet.lineTo(5.5, 20.5);
    sheet.closeSubpath();
    painter.setPen(QPen(kOutline, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    // The folded corner: its two lines meet the ends of the slanted edge drawn above.
    painter.drawPolyline(QPolygonF({{14.5, 2.5}, {14.5, 6.5}, {18.5, 6.5}}));
}

void DrawOpen(QPainter& painter) {
    painter.setPen(QPen(QColor(130, 90, 10), 1.0));
    painter.setBrush(QColor(230, 180, 60));
    painter.drawPolygon(
        QPolygonF({{2.5, 5.5}, {8.5, 5.5}, {10.5, 7.5}, {18.5, 7.5}, {18.5, 19.5}, {2.5, 19.5}}));
    painter.setBrush(QColor(250, 215, 110));
    // The front flap comes after the back and covers its lower part, leaving the tab and the upper
    // edge in sight.
    painter.drawPolygon(QPolygonF({{5.5, 10.5}, {22.5, 10.5}, {18.5, 19.5}, {2.5, 19.5}}));
}

void DrawSave(QPainter& painter) {
    ui::DrawDisk(painter, QRectF(3.5, 2.5, 17, 18));
}

void DrawShowSettings(QPainter& painter) {
    const QColor colours[] = {kXTrace, kYTrace, kZTrace};
    for (int axis = 0; axis < 3; ++axis) {
        // The traces lie at y = 5.5, 11.5 and 17.5, and their knobs at x = 6, 11 and 16, so the
        // knobs step down to the right.
        const double y = 5.5 + axis * 6;
        painter.setPen(QPen(colours[axis], 1.5));
        painter.drawLine(QPointF(2, y), QPointF(22, y));
        const double knob = 6 + axis * 5;
        painter.setPen(QPen(kOutline, 1.0));
        painter.setBrush(QColor(220, 220, 220));
        painter.drawRect(QRectF(knob - 2, y - 2.5, 4, 5));
    }
}

void DrawRecordFile(QPainter& painter) {
    DrawSheet(painter);
    painter.setPen(QPen(QColor(150, 150, 150), 1.0));
    // Four lines of text, at y = 9.5, 12.5, 15.5 and 18.5.
    for (double y = 9.5; y < 19; y += 3) {
        painter.drawLine(QPointF(7.5, y), QPointF(12.5, y));
    }
    painter.setPen(QPen(QColor(120, 0, 0), 1.0));
    painter.setBrush(QColor(220, 20, 20));
    // The dot reaches from 11.5 to 20.5 both ways, so it must be drawn after the text lines, whose
    // lower right ends it covers.
    painter.drawEllipse(QPointF(16, 16), 4.5, 4.5);
}

void DrawShowDetails(QPainter& painter) {
    painter.setPen(QPen(kOutline, 1.5));
    painter.drawLine(QPointF(3, 3.5), QPointF(21, 3.5));
    painter.drawLine(QPointF(3, 19.5), QPointF(21, 19.5));
    QPainterPath trace;
    trace.moveTo(3, 12);
    // The control points at y = 0 and 24 lie beyond the marks, because a cubic curve does not
    // reach them: the peak comes to about 2.9 and the trough to about 20.8, close to the marks at
    // 3.5 and 19.5.
    trace.cubicTo(7, 0, 10, 0, 12, 11);
    trace.cubicTo(14, 24, 18, 24, 21, 11);
    painter.setPen(QPen(kXTrace, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
}

void DrawShowSpectrum(QPainter& painter) {
    painter.setPen(QPen(kOutline, 1.0));
    painter.drawLine(QPointF(2.5, 20.5), QPointF(21.5, 20.5));
    const QColor colours[] = {kXTrace, kYTrace, kZTrace};
    const double heights[] = {6, 15, 9, 4, 12, 7};
    for (int bar = 0; bar < 6; ++bar) {
        const double left = 3 + bar * 3;
        // Bars two wide with a gap of one stand on y = 20, just above the base line; the one of
        // height 15 reaches up to y = 5. The colours repeat after three bars.
        painter.fillRect(QRectF(left, 20 - heights[bar], 2, heights[bar]), colours[bar % 3]);
    }
}

void DrawShowOverview(QPainter& painter) {
    // A long envelope: min and max per column in the X trace's colour.
    painter.setPen(QPen(kXTrace, 1.0));
    const double heights[] = {3, 5, 4, 8, 4, 3, 6, 3, 4, 9, 5, 3, 4, 6, 4, 3, 5, 4, 3};
    // The count must match the entries in heights. Each column extends equally to both sides of y
    // = 12.5, so a height of 9 runs from 3.5 to 21.5.
    for (int column = 0; column < 19; ++column) {
        const double x = 2.5 + column;
        painter.drawLine(QPointF(x, 12.5 - heights[column]), QPointF(x, 12.5 + heights[column]));
    }
    // The part the view holds, framed.
    painter.setPen(QPen(kOutline, 1.0));
    painter.setBrush(Qt::NoBrush);
    // From 1.5 to 22.5 the frame is taller than the highest column, and drawn last it lies over
    // the envelope.
    painter.drawRect(QRectF(12.5, 1.5, 6, 21));
}

void DrawStartStop(QPainter& painter) {
    painter.setPen(QPen(QColor(0, 90, 0), 1.0));
    painter.setBrush(QColor(40, 170, 40));
    painter.drawPolygon(QPolygonF({{2.5, 4.5}, {11.5, 11.5}, {2.5, 18.5}}));
    painter.setPen(QPen(QColor(120, 0, 0), 1.0));
    painter.setBrush(QColor(210, 30, 30));
    painter.drawRect(QRectF(13.5, 6.5, 8, 9));
}

void DrawScreenshot(QPainter& painter) {
    painter.setPen(QPen(QColor(30, 30, 30), 1.0));
    painter.setBrush(QColor(90, 90, 100));
    painter.drawRoundedRect(QRectF(2.5, 6.5, 19, 13), 2, 2);
    painter.drawRect(QRectF(8.5, 3.5, 7, 3));
    painter.setBrush(QColor(170, 200, 235));
    painter.drawEllipse(QPointF(12, 13), 4.5, 4.5);
    painter.setBrush(QColor(255, 230, 120));
    painter.drawRect(QRectF(4.5, 8.5, 2, 1.5));
}

void DrawAbout(QPainter& painter) {
    painter.setPen(QPen(QColor(20, 50, 120), 1.0));
    painter.setBrush(QColor(60, 110, 200));
    painter.drawEllipse(QPointF(12, 11.5), 9.5, 9.5);
    QFont font = painter.font();
    // A size in pixels keeps the mark within the disc whatever the screen's resolution in dots per
    // inch.
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 2, 20, 19), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QPixmap DrawToolbarPicture(ToolbarPicture picture) {
    QPixmap pixmap(kPictureWidth, kPictureHeight);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A picture added to the enumeration needs a case here, or its button stays transparent.
    switch (picture) {
        case ToolbarPicture::New:
            DrawSheet(painter);
            break;
        case ToolbarPicture::Open:
            DrawOpen(painter);
            break;
        case ToolbarPicture::Save:
            DrawSave(painter);
            break;
        case ToolbarPicture::ShowSettings:
            DrawShowSettings(painter);
            break;
        case ToolbarPicture::RecordFile:
            DrawRecordFile(painter);
            break;
        case ToolbarPicture::ShowDetails:
            DrawShowDetails(painter);
            break;
        case ToolbarPicture::ShowSpectrum:
            DrawShowSpectrum(painter);
            break;
        case ToolbarPicture::ShowOverview:
            DrawShowOverview(painter);
            break;
        case ToolbarPicture::StartStop:
            DrawStartStop(painter);
            break;
        case ToolbarPicture::Screenshot:
            DrawScreenshot(painter);
            break;
        case ToolbarPicture::About:
            DrawAbout(painter);
            break;
    }
    return pixmap;
}

}  // namespace tarvik::trace
