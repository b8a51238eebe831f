#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>

class QFontMetrics;
class QWidget;

namespace tarvik::trace {

// The tooltip of a toolbar box: titled "Information:", its text broken into lines no wider than
// kWidth pixels, shown once the pointer has rested on the box for kDelay, and kept up for ten
// times as long. Qt's own tooltip would come after the style's delay, the same for every
// widget, so the box's comes from here instead.
class BoxToolTip final : public QObject {
  public:
    static constexpr int kWidth = 225;
    static constexpr std::chrono::milliseconds kDelay{500};
    static constexpr std::chrono::milliseconds kShown = 10 * kDelay;

    // Gives `box` the tooltip `text`; the box owns what this makes.
    static void Attach(QWidget* box, const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit BoxToolTip(QWidget* box);

    QWidget* box_;
    QTimer delay_;
};

// `text` broken at spaces into lines no wider than `width` as `metrics` measures them; a word
// wider than that stands on a line of its own.
QStringList BreakIntoLines(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace tarvik::trace
