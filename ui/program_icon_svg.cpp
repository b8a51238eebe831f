/*
 * Makes the icon from a single scalable picture among the resources.
 */
#include "ui/program_icon.h"

namespace tarvik::ui {

QIcon ProgramIcon(const QString& applicationId) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(applicationId));
}

}  // namespace tarvik::ui
