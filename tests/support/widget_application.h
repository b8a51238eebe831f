/*
 * Ensures a QApplication, which Qt requires before a widget is created.
 */
#pragma once

#include <QApplication>

#include "tests/support/gui_application.h"

namespace tarvik::testing {

inline void EnsureWidgetApplication() {
    EnsureApplication<QApplication>();
}

}  // namespace tarvik::testing
