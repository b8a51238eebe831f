#pragma once

#include <QApplication>

namespace tarvik::trace {

class CMainFrame;

// Quavern's application object: the window system's set-up and the main loop around the main
// window.
class CQuavern10App final {
  public:
    // Takes the process's arguments as the window system expects them; both must outlive it.
    CQuavern10App(int& argc, char** argv);

    // Shows the main window and runs until it closes. Returns the exit code.
    int Run(CMainFrame& frame);

  private:
    QApplication application_;
};

}  // namespace tarvik::trace
