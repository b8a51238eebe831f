/*
 * Sets up the application object and runs the recorder dialog modally; Run returns 0 however the
 * dialog ends.
 */
#include "recorder/logwell_app.h"

#include "recorder/logwell_dlg.h"

namespace tarvik::recorder {

CLogwellApp::CLogwellApp(int& argc, char** argv) : application_(argc, argv) {
    QApplication::setDesktopFileName(QStringLiteral("logwell"));
}

int CLogwellApp::Run(CLogwellDlg& dialog) {
    dialog.exec();
    return 0;
}

}  // namespace tarvik::recorder
