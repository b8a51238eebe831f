#pragma once

#include <QCommandLineOption>
#include <QList>

namespace tarvik::ui {

// The command-line options that Qt itself reads (-platform NAME, -style NAME, -display DISPLAY,
// -reverse, ...), declared so that a program's own parser lets them through with their values;
// the application object takes them out of argv when it is made. Hidden from --help.
QList<QCommandLineOption> QtOwnOptions();

}  // namespace tarvik::ui
