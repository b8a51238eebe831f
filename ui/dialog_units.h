#pragma once

#include <QRect>
#include <QSize>

class QFont;

namespace tarvik::ui {

// Converts dialog-template units to pixels for a dialog font, as dialog templates do: an x
// unit is a quarter of the font's average character width, a y unit an eighth of its height.
// Windows laid out this way look like their template at any font size.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& dialogFont);
    DialogUnits(int baseWidth, int baseHeight) : baseWidth_(baseWidth), baseHeight_(baseHeight) {}

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

  private:
    int baseWidth_;
    int baseHeight_;
};

}  // namespace tarvik::ui
