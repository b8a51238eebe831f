/*
 * Turns the command line into a Startup in three steps: read the arguments, check for a display,
 * create the device services. A step that ends the program prints its text and sets the exit code:
 * 0 for help and version, 1 for no display, 2 for a usage error or services that cannot be made.
 * Reading must come first, since the later steps use the options it stores in the Startup.
 */
#include "ui/program_startup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "backends/device_services_factory.h"
#include "ui/display_reach.h"
#include "ui/no_saved_settings.h"
#include "ui/qt_own_options.h"

namespace tarvik::ui {

namespace {

// Written by length in the local encoding and flushed at once, so the text is out before the
// program goes on to end.
void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

QString Description(const ProgramInfo& info) {
    return info.summary +
           QStringLiteral(
               "\n"
               "\n"
               "Sensors:\n"
               "  --simulate       run on the default set of simulated sensors\n"
               "  --simulate=FILE  run on the simulated sensors a scenario file describes\n"
               "  --trace-reports  write every report exchanged to standard error\n"
               "\n"
               "Qt's own options, such as -platform NAME, -style NAME or -display DISPLAY, go to "
               "Qt.");
}

// The parser's text, whose usage line needs an application object to name the program.
QString HelpText(const QCommandLineParser& parser, const ProgramInfo& info) {
    const QString operand =
        info.operand.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(info.operand);
    const QString usage =
        QStringLiteral("Usage: %1 [options] [--simulate[=SCENARIO.json]] [--trace-reports]%2")
            .arg(info.name, operand);
    QString text = parser.helpText();
    // Cuts the parser's first line, up to but not including its newline, and puts `usage` there;
    // the rest of the help stays as the parser made it.
    return text.replace(0, text.indexOf(QLatin1Char('\n')), usage);
}

Startup Fail(const ProgramInfo& info, const QString& problem) {
    return {nullptr, ReportUsageError(info, problem), {}, {}};
}

// The argument as typed that the parser named without its dashes and value.
QString TypedOption(const QStringList& arguments, const QString& name) {
    // sliced(1) skips the program name and needs a list that is not empty; the caller's list
    // always has that first entry.
    for (const QString& argument : arguments.sliced(1)) {
        QStringView bare(argument);
        while (bare.startsWith(QLatin1Char('-'))) {
            bare = bare.sliced(1);
        }
        // For "--bogus=3" the parser names "bogus": the dashes are stripped, the text before '='
        // matches, and "--bogus=3" is returned as typed. Without '=' indexOf gives -1, for which
        // left() keeps the whole text.
        if (argument.startsWith(QLatin1Char('-')) &&
            bare.left(bare.indexOf(QLatin1Char('='))) == name) {
            return argument;
        }
    }
    return name;
}

// What the parser found wrong, in the programs' own words where they have them.
QString ParseProblem(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        return QStringLiteral("unknown argument '%1'").arg(TypedOption(arguments, unknown.first()));
    }
    QString problem = parser.errorText();  // e.g. "Missing value after '--image'."
    if (problem.endsWith(QLatin1Char('.'))) {
        problem.chop(1);
    }
    // The text follows "name: " in the message, so it starts in lower case. The check keeps an
    // empty text from being indexed.
    if (!problem.isEmpty()) {
        problem[0] = problem[0].toLower();
    }
    return problem;
}

}  // namespace

Startup StartProgram(const QStringList& arguments, const ProgramInfo& info) {
    Startup startup = ReadProgramCommandLine(arguments, info);
    // Tests whether an exit code is present, not whether it is zero: --help sets 0 and must stop
    // here too. The && keeps the services from being created when no display is found.
    if (!startup.exitCode && RequireDisplay(info, startup)) {
        StartDeviceServices(info, startup);
    }
    return startup;
}

Startup ReadProgramCommandLine(const QStringList& arguments, const ProgramInfo& info) {
    QCoreApplication::setApplicationName(info.name);
    QCoreApplication::setApplicationVersion(info.version);
    KeepNoSettingsFiles();

    // The sensor options are the same as tarvik's and are read by the same code; one of them,
    // --simulate, may or may not have a value, which the parser cannot express.
    backends::BackendOptions backend;
    // value(0) gives an empty string for an empty list, so the parser always gets a program name
    // to skip.
    QStringList forParser{arguments.value(0)};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            // The "--" goes along with all that follows it, so in "-- --simulate" the last word
            // reaches the parser as an operand and is not read as a sensor option.
            forParser.append(arguments.sliced(i));
            break;
        }
        std::string unusable;
        // False means the argument is not a sensor option and is left to the parser. True means it
        // was taken, and then a text in `unusable` says why it cannot be used.
        if (!backends::ParseBackendOption(argument.toLocal8Bit().toStdString(), backend,
                                          unusable)) {
            forParser.append(argument);
        } else if (!unusable.empty()) {
            return Fail(info, QString::fromStdString(unusable));
        }
    }

    QCommandLineParser parser;
    // Qt's own options are written with one dash: -platform is not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Description(info));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("show this text and exit"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("show the version and exit"));
    parser.addOptions({help, version});
    parser.addOptions(info.options);
    // Declared so that the parser accepts them; the platform and display values are read from it
    // at the end.
    parser.addOptions(QtOwnOptions());
    if (!info.operand.isEmpty()) {
        parser.addPositionalArgument(info.operand, info.operandHelp,
                                     QStringLiteral("[%1]").arg(info.operand));
    }
    // parse() reports failure to the caller, where process() would end the program itself. It
    // comes before the help check, so --help beside an unknown option is still an error.
    if (!parser.parse(forParser)) {
        return Fail(info, ParseProblem(parser, forParser));
    }
    if (parser.isSet(help)) {
        Print(stdout, HelpText(parser, info));
        return {nullptr, 0, {}, {}};
    }
    if (parser.isSet(version)) {
        Print(stdout, info.name + QLatin1Char(' ') + info.version + QLatin1Char('\n'));
        return {nullptr, 0, {}, {}};
    }
    const QStringList operands = parser.positionalArguments();
    const qsizetype operandsTaken = info.operand.isEmpty() ? 0 : 1;
    if (operands.size() > operandsTaken) {
        // Names the first operand too many: with one operand allowed, "a b" gives "b"; with none
        // allowed, it gives "a".
        return Fail(info, QStringLiteral("unknown argument '%1'").arg(operands[operandsTaken]));
    }
    QHash<QString, QString> given;
    for (const QCommandLineOption& option : info.options) {
        if (parser.isSet(option)) {
            const QStringList values = parser.values(option);
            // Stored under the option's first name, whichever name was typed. Given twice, as a
            // and then b, it keeps b. An option without a value is stored with an empty string, so
            // look for the key, not the text.
            given.insert(option.names().first(), values.isEmpty() ? QString() : values.last());
        }
    }
    // The services stay null and the exit code absent, which tells the caller to go on. Without an
    // operand, value(0) gives an empty string.
    return {nullptr,
            std::nullopt,
            operands.value(0),
            given,
            backend,
            parser.value(QStringLiteral("platform")),
            parser.value(QStringLiteral("display"))};
}

bool RequireDisplay(const ProgramInfo& info, Startup& startup) {
    if (DisplayReachable(CurrentDisplayChoice(startup.platformOption, startup.displayOption))) {
        return true;
    }
    Print(stderr,
          info.name + QStringLiteral(": no display was found: run it in a desktop session, or "
                                     "with -platform offscreen from a script\n"));
    startup.exitCode = 1;
    return false;
}

bool StartDeviceServices(const ProgramInfo& info, Startup& startup) {
    std::string error;
    startup.services = backends::CreateDeviceServices(startup.backend, error);
    // A null result is the sign of failure, and `error` then supplies the text to print.
    if (!startup.services) {
        Print(stderr,
              info.name + QStringLiteral(": ") + QString::fromStdString(error) + QLatin1Char('\n'));
        startup.exitCode = 2;
        return false;
    }
    return true;
}

// Prints the problem and returns the exit code for the caller to use; it does not end the program.
int ReportUsageError(const ProgramInfo& info, const QString& problem) {
    Print(
        stderr,
        QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(info.name, problem));
    return 2;
}

}  // namespace tarvik::ui
