#pragma once

#include <QIcon>
#include <QString>

namespace tarvik::ui {

// The icon of the program whose desktop entry is named `applicationId`: the SVG file the icon
// theme gets too, compiled into the program as ":/icons/<applicationId>.svg", which Qt's SVG
// icon engine draws sharp at any size. Windows builds have no SVG engine: there the art comes
// drawn at the usual icon sizes, as ":/icons/<applicationId>/<size>.png".
QIcon ProgramIcon(const QString& applicationId);

}  // namespace tarvik::ui
