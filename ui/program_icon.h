#pragma once

#include <QIcon>
#include <QString>

namespace tarvik::ui {

// The icon of the program whose desktop entry is named `applicationId`: the SVG file the icon
// theme gets too, compiled into the program as ":/icons/<applicationId>.svg". Qt's SVG icon
// engine draws it sharp at any size.
QIcon ProgramIcon(const QString& applicationId);

}  // namespace tarvik::ui
