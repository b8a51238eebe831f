#pragma once

#include <QString>

namespace tarvik::ui {

// Where the application object would look for a window system: the -platform and -display
// options as given (empty when not), and the environment's QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY.
struct DisplayChoice {
    QString platformOption;
    QString displayOption;
    QString qpaPlatform;
    QString x11Display;
    QString waylandDisplay;
};

// The choice this process would make with `platformOption` and `displayOption`.
DisplayChoice CurrentDisplayChoice(const QString& platformOption, const QString& displayOption);

// Whether one of the platforms the choice names can be reached: one that needs no display
// (offscreen, minimal, vnc, ...), X11 with a display, Wayland with a socket. Without a named
// platform Qt tries Wayland and X11, so either display will do. False where the application
// object would stop the program on the spot.
bool DisplayReachable(const DisplayChoice& choice);

}  // namespace tarvik::ui
