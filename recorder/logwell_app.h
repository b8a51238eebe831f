#pragma once

#include <QApplication>

namespace tarvik::recorder {

class CLogwellDlg;

// The application object: the window system's set-up and the main loop around the dialog.
class CLogwellApp {
  public:
    // Takes the process's arguments as the window system expects them; both must outlive it.
    CLogwellApp(int& argc, char** argv);

    // Shows the dialog modally; the program ends when it ends. Returns the exit code.
    int Run(CLogwellDlg& dialog);

  private:
    QApplication application_;
};

}  // namespace tarvik::recorder
