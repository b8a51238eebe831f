/*
 * Runs a program around one modal dialog; its result is dropped, so Run returns 0 even after a
 * rejection.
 */
#include "ui/dialog_application.h"

#include <QDialog>

namespace tarvik::ui {

DialogApplication::DialogApplication(int& argc, char** argv, const QString& desktopFileName)
    : application_(argc, argv) {
    QApplication::setDesktopFileName(desktopFileName);
}

int DialogApplication::Run(QDialog& dialog) {
    dialog.exec();
    return 0;
}

}  // namespace tarvik::ui
