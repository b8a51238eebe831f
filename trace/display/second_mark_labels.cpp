/*
 * Renders a number as a small text image when it is first asked for and returns the kept image
 * after that.
 */
#include "trace/display/second_mark_labels.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <utility>

namespace tarvik::trace {

SecondMarkLabels::SecondMarkLabels(QFont font) : font_(std::move(font)) {}

const QImage& SecondMarkLabels::Box(std::uint16_t second) {
    if (const auto kept = boxes_.find(second); kept != boxes_.end()) {
        return kept->second;
    }
    // Clearing ends the life of the images handed out by reference, so a caller must finish with
    // one box before asking for another.
    if (boxes_.size() >= kMostKept) {
        boxes_.clear();
    }
    const QString text = QString::number(second);
    const QFontMetrics metrics(font_);
    QImage box(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
    if (!box.isNull()) {
        box.fill(Qt::white);
        QPainter painter(&box);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(0, metrics.ascent(), text);
    }
    return boxes_.emplace(second, std::move(box)).first->second;
}

}  // namespace tarvik::trace
