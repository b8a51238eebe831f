#include "trace/quavern_app.h"

#include "trace/main_frame.h"

namespace tarvik::trace {

CQuavern10App::CQuavern10App(int& argc, char** argv) : application_(argc, argv) {
    QApplication::setDesktopFileName(QStringLiteral("quavern"));
}

int CQuavern10App::Run(CMainFrame& frame) {
    frame.show();
    return QApplication::exec();
}

}  // namespace tarvik::trace
