#pragma once

#include <QApplication>

namespace tarvik::testing {

// Widget tests need one application object for the whole test program; it lives until the
// process ends.
inline void EnsureWidgetApplication() {
    static int argc = 1;
    static char name[] = "widget-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application =
        QApplication::instance() != nullptr ? nullptr : new QApplication(argc, argv);
    (void)application;
}

}  // namespace tarvik::testing
