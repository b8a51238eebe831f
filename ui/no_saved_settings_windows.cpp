#include "ui/no_saved_settings.h"

namespace tarvik::ui {

// Windows keeps Qt's user settings in the registry (HKCU\Software\QtProject), where the system's
// own file dialogs keep their history too: there is no settings file to keep away.
void KeepNoSettingsFiles() {}

}  // namespace tarvik::ui
