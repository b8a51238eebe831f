#pragma once

#include <QList>

class QAction;
class QWidget;

namespace tarvik::ui {
class Prompts;
}

namespace tarvik::trace {

class UnitChoice;

// The choice of unit for the shown values: counts, g or m/s², then a line that says what scale
// the shown reports have, or why they have only counts. Offered as the right-click menu of the
// status bar and of the tool windows that show values, so the menus and windows that measure in
// counts look as they always did. A calibration file that does not read is told once per fault,
// while a unit other than counts is chosen, and nominal values are shown.
QList<QAction*> MakeUnitActions(UnitChoice& units, ui::Prompts& prompts, QWidget* window);

// Makes `actions` the right-click menu of `target`.
void OfferUnitActions(QWidget& target, const QList<QAction*>& actions);

}  // namespace tarvik::trace
