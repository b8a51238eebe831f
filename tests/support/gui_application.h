#pragma once

#include <QGuiApplication>

namespace tarvik::testing {

// Qt tests need one application object for the whole test program; it lives until the process
// ends. `Application` is QGuiApplication for drawing (fonts) or QApplication for widgets.
template <typename Application>
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "qt-tests";
    static char* argv[] = {name, nullptr};
    static Application* application =
        QCoreApplication::instance() != nullptr ? nullptr : new Application(argc, argv);
    (void)application;
}

inline void EnsureGuiApplication() {
    EnsureApplication<QGuiApplication>();
}

}  // namespace tarvik::testing
