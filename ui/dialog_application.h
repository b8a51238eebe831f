#pragma once

#include <QApplication>

class QDialog;

namespace tarvik::ui {

// The application object of a program whose main window is one dialog: the window system's
// set-up and the main loop around the dialog.
class DialogApplication {
  public:
    // Takes the process's arguments as the window system expects them; both must outlive it.
    // `desktopFileName` names the program's desktop entry.
    DialogApplication(int& argc, char** argv, const QString& desktopFileName);

    // Shows the dialog modally; the program ends when it ends. Returns the exit code.
    int Run(QDialog& dialog);

  private:
    QApplication application_;
};

}  // namespace tarvik::ui
