#pragma once

#include <QString>

class QPushButton;
class QRect;
class QWidget;

// Controls placed from a dialog template. Each carries its template identifier as its object
// name, so tests and the code that wires it find it by that number.
namespace tarvik::ui {

QString IdName(int id);

// A push button at `rect` (pixels) in `parent`.
QPushButton* MakeButton(const QString& text, int id, const QRect& rect, QWidget* parent);

}  // namespace tarvik::ui
