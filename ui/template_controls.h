#pragma once

#include <QString>
#include <Qt>

class QComboBox;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

// Controls placed from a dialog template. Each carries its template identifier as its object
// name, so tests and the code that wires it find it by that number.
namespace tarvik::ui {

QString IdName(int id);

// A push button at `rect` (pixels) in `parent`.
QPushButton* MakeButton(const QString& text, int id, const QRect& rect, QWidget* parent);

// A text at `rect` (pixels) in `parent`, aligned within it; with an identifier or without.
QLabel* MakeLabel(const QString& text, const QRect& rect, Qt::Alignment alignment, QWidget* parent);
QLabel* MakeLabel(const QString& text, int id, const QRect& rect, Qt::Alignment alignment,
                  QWidget* parent);

// A drop-down list at `rect` (pixels). The template's height includes the dropped-down part;
// the closed box keeps its natural height of one line.
QComboBox* MakeDropDownList(int id, const QRect& rect, QWidget* parent);

}  // namespace tarvik::ui
