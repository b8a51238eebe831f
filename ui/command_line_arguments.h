#pragma once

#include <QStringList>

namespace tarvik::ui {

// main()'s arguments as text, the program name first. On Windows they are read again from the
// wide command line, since argv holds them in the ANSI code page, which cannot name every file.
QStringList CommandLineArguments(int argc, char** argv);

}  // namespace tarvik::ui
