/*
 * Runs the dialog modally until it closes and returns 0 whatever result it closed with.
 */
#include "tilt/slantra_app.h"

#include "tilt/slantra_dlg.h"

namespace tarvik::tilt {

CSlantraApp::CSlantraApp(int& argc, char** argv) : application_(argc, argv) {
    QApplication::setDesktopFileName(QStringLiteral("slantra"));
}

int CSlantraApp::Run(CSlantraDlg& dialog) {
    dialog.exec();
    return 0;
}

}  // namespace tarvik::tilt
