#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/device_services.h"

// The start shared by every program: the command line and the device services it asks for.
namespace tarvik::ui {

struct ProgramInfo {
    QString name;     // the executable's name, e.g. "slantra"
    QString version;  // e.g. "0.1.0"
    QString summary;  // one line for --help
    // The one file a program may be given after its options, as --help names it (e.g.
    // "LOGFILE"); empty when the program takes none.
    QString operand = {};
};

// Either the device services to run on, or the exit code to end with at once.
struct Startup {
    std::unique_ptr<platform::DeviceServices> services;
    std::optional<int> exitCode;
    QString operand;  // as given; empty when none was
};

// main()'s arguments as text, the program name first.
QStringList CommandLineArguments(int argc, char** argv);

// Reads the command line shared by the programs: --simulate[=FILE], --trace-reports, --help and
// --version, and one operand where the program takes one; anything else is a usage error.
// `arguments` starts with the program name.
// --help and --version print to standard output and give exit code 0. A usage error or a
// scenario that cannot be used prints a message naming the problem to standard error and gives
// exit code 2. Also sets the application's name and version. Needs no application object, so
// it runs before any window system is touched.
Startup StartProgram(const QStringList& arguments, const ProgramInfo& info);

}  // namespace tarvik::ui
