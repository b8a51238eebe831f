/*
 * Shows a box's tooltip from a timer of its own. The event filter starts the timer as the pointer
 * hovers, starts it anew on each move and stops it when the pointer leaves, presses or scrolls;
 * when it runs out, the text Attach stored in the box is shown.
 */
#include "trace/box_tool_tip.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QToolTip>
#include <QWidget>

namespace tarvik::trace {

void BoxToolTip::Attach(QWidget* box, const QString& text) {
    QStringList lines = BreakIntoLines(text, QFontMetrics(QToolTip::font()), kWidth);
    // Escaped only after the breaking, so the widths measured are those of the characters seen:
    // "&" counts as one character, not as "&amp;".
    for (QString& line : lines) {
        line = line.toHtmlEscaped();
    }
    box->setToolTip(QStringLiteral("<b>Information:</b><br>%1").arg(lines.join(u"<br>")));
    new BoxToolTip(box);
}

BoxToolTip::BoxToolTip(QWidget* box) : QObject(box), box_(box) {
    delay_.setSingleShot(true);
    delay_.setInterval(kDelay);
    connect(&delay_, &QTimer::timeout, this, [this] {
        // The text is read when the tip comes up, so a later setToolTip on the box takes effect.
        // Given the box's rectangle, Qt hides the tip once the pointer leaves it.
        QToolTip::showText(QCursor::pos(), box_->toolTip(), box_, box_->rect(),
                           static_cast<int>(kShown.count()));
    });
    // Hover events tell every move over the box, also without mouse tracking.
    box->setAttribute(Qt::WA_Hover);
    box->installEventFilter(this);
}

bool BoxToolTip::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            // Swallows Qt's own tooltip event, which would show the same text after the style's
            // delay.
            return true;
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            // A move starts the rest anew; a tip already up stays as it is.
            if (!QToolTip::isVisible()) {
                delay_.start();
            }
            break;
        case QEvent::HoverLeave:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::Hide:
            delay_.stop();
            break;
        default:
            break;
    }
    // The box still gets the event, so its clicks and scrolling work as usual.
    return false;
}

QStringList BreakIntoLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    // Runs of spaces count as one, and an empty text gives no lines.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty()) {
            const QString longer = lines.back() + u' ' + word;
            // At width 225, a line of 180 that a word would lengthen to 230 stays as it is, and
            // the word opens the next line.
            if (metrics.horizontalAdvance(longer) <= width) {
                lines.back() = longer;
                continue;
            }
        }
        lines.append(word);
    }
    return lines;
}

}  // namespace tarvik::trace
