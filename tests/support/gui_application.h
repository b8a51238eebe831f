#pragma once

#include <QGuiApplication>

namespace tarvik::testing {

// Drawing tests need one application object for fonts, shared by the whole test program; it
// lives until the process ends.
inline void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "gui-tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application =
        QGuiApplication::instance() != nullptr ? nullptr : new QGuiApplication(argc, argv);
    (void)application;
}

}  // namespace tarvik::testing
