/*
 * Gathers the pictures in the program's resource folder into one icon; an empty folder gives a
 * null icon.
 */
#include <QDir>

#include "ui/program_icon.h"

namespace tarvik::ui {

QIcon ProgramIcon(const QString& applicationId) {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons/%1").arg(applicationId));
    for (const QString& file : sizes.entryList(QDir::Files)) {
        icon.addFile(sizes.filePath(file));
    }
    return icon;
}

}  // namespace tarvik::ui
