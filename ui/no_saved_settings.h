#pragma once

namespace tarvik::ui {

// The programs keep nothing between runs, yet Qt's file dialog would keep its history and
// view in the user's configuration ("QtProject.conf"). This points Qt's user settings at a
// place where no file can ever be made, so nothing is read or written there. Call it before
// any window is made.
void KeepNoSettingsFiles();

}  // namespace tarvik::ui
