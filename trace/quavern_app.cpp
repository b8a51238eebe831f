/*
 * Sets up the Qt application under its desktop file name, shows the main window and runs the event
 * loop.
 */
#include "trace/quavern_app.h"

#include "trace/main_frame.h"
#include "trace/quavern_application_id.h"

namespace tarvik::trace {

CQuavern10App::CQuavern10App(int& argc, char** argv) : application_(argc, argv) {
    QApplication::setDesktopFileName(QString::fromLatin1(kQuavernApplicationId));
}

int CQuavern10App::Run(CMainFrame& frame) {
    frame.show();
    return QApplication::exec();
}

}  // namespace tarvik::trace
