#pragma once

#include <QApplication>

namespace tarvik::tilt {

class CSlantraDlg;

// The application object: the window system's set-up and the main loop around the dialog.
class CSlantraApp {
  public:
    // Takes the process's arguments as the window system expects them; both must outlive it.
    CSlantraApp(int& argc, char** argv);

    // Shows the dialog modally; the program ends when it ends. Returns the exit code.
    int Run(CSlantraDlg& dialog);

  private:
    QApplication application_;
};

}  // namespace tarvik::tilt
