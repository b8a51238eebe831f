#include "ui/no_saved_settings.h"

#include <QSettings>

namespace tarvik::ui {

void KeepNoSettingsFiles() {
    // A file, not a folder, so no settings file can be made below it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace tarvik::ui
