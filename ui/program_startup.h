#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "backends/backend_options.h"
#include "platform/device_services.h"
#include "ui/command_line_arguments.h"

// The start shared by every program: the command line and the device services it asks for.
namespace tarvik::ui {

struct ProgramInfo {
    QString name;     // the executable's name, e.g. "slantra"
    QString version;  // e.g. "0.1.0"
    QString summary;  // one line for --help
    // The one file a program may be given after its options, as --help names it (e.g.
    // "LOGFILE"), and what it is; empty when the program takes none.
    QString operand = {};
    QString operandHelp = {};
    // The program's own options beyond the shared ones; Startup hands back those given.
    QList<QCommandLineOption> options = {};
};

// Either the device services to run on, or the exit code to end with at once.
struct Startup {
    std::unique_ptr<platform::DeviceServices> services;
    std::optional<int> exitCode;
    QString operand;  // as given; empty when none was
    // The program's own options that were given, by their first name, with their last value
    // (empty for an option that takes none).
    QHash<QString, QString> options;
    backends::BackendOptions backend = {};  // the device services the command line asks for
    // Qt's -platform and -display as given; empty when not.
    QString platformOption = {};
    QString displayOption = {};
};

// Reads the command line shared by the programs: --simulate[=FILE], --trace-reports,
// -h/--help, -v/--version, the program's own options and one operand where the program takes
// one. Qt's own options (-platform NAME, -style NAME, ...) are let through for the application
// object, which takes them from argv itself; anything else is a usage error.
// `arguments` starts with the program name.
// --help and --version print to standard output and give exit code 0. A usage error or a
// scenario that cannot be used prints a message naming the problem to standard error and gives
// exit code 2. Also sets the application's name and version and keeps Qt from saving settings
// (see KeepNoSettingsFiles). Needs no application object, so it runs before any window system
// is touched.
Startup StartProgram(const QStringList& arguments, const ProgramInfo& info);

// StartProgram in two steps, for a program with a way to run that needs no sensor: the command
// line without device services, then, unless it gave an exit code, the device services it asks
// for. StartDeviceServices prints the problem and sets exit code 2 when the scenario cannot be
// used, and returns whether the services run.
Startup ReadProgramCommandLine(const QStringList& arguments, const ProgramInfo& info);
bool StartDeviceServices(const ProgramInfo& info, Startup& startup);

// Before the application object, which would stop the program on the spot without a window
// system: when none can be reached, says so with what to do instead and sets exit code 1.
// Returns whether one can be reached. StartProgram does this before the device services.
bool RequireDisplay(const ProgramInfo& info, Startup& startup);

// For a problem the program itself finds in its options: "NAME: problem" and a hint at --help
// on standard error; returns exit code 2.
int ReportUsageError(const ProgramInfo& info, const QString& problem);

}  // namespace tarvik::ui
