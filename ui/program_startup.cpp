#include "ui/program_startup.h"

#include <QCoreApplication>
#include <cstdio>

#include "backends/device_services_factory.h"

namespace tarvik::ui {

namespace {

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

QString HelpText(const ProgramInfo& info) {
    const QString operand =
        info.operand.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(info.operand);
    return QStringLiteral(
               "Usage: %1 [--simulate[=SCENARIO.json]] [--trace-reports]%3\n"
               "%2\n"
               "\n"
               "  --simulate           run on the default set of simulated sensors\n"
               "  --simulate=FILE      run on the simulated sensors a scenario file describes\n"
               "  --trace-reports      write every report exchanged to standard error\n"
               "  --help               show this text and exit\n"
               "  --version            show the version and exit\n")
        .arg(info.name, info.summary, operand);
}

Startup Fail(const ProgramInfo& info, const QString& problem, bool suggestHelp) {
    QString text = info.name + QStringLiteral(": ") + problem + QLatin1Char('\n');
    if (suggestHelp) {
        text += QStringLiteral("Try '%1 --help' for more information.\n").arg(info.name);
    }
    Print(stderr, text);
    return {nullptr, 2, {}};
}

}  // namespace

QStringList CommandLineArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

Startup StartProgram(const QStringList& arguments, const ProgramInfo& info) {
    QCoreApplication::setApplicationName(info.name);
    QCoreApplication::setApplicationVersion(info.version);

    backends::BackendOptions options;
    QString operand;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help")) {
            Print(stdout, HelpText(info));
            return {nullptr, 0, {}};
        }
        if (argument == QLatin1String("--version")) {
            Print(stdout, info.name + QLatin1Char(' ') + info.version + QLatin1Char('\n'));
            return {nullptr, 0, {}};
        }
        if (!info.operand.isEmpty() && operand.isEmpty() && !argument.isEmpty() &&
            !argument.startsWith(QLatin1Char('-'))) {
            operand = argument;
            continue;
        }
        std::string unusable;
        if (!backends::ParseBackendOption(argument.toLocal8Bit().toStdString(), options,
                                          unusable)) {
            return Fail(info, QStringLiteral("unknown argument '%1'").arg(argument), true);
        }
        if (!unusable.empty()) {
            return Fail(info, QString::fromStdString(unusable), true);
        }
    }

    std::string error;
    std::unique_ptr<platform::DeviceServices> services =
        backends::CreateDeviceServices(options, error);
    if (!services) {
        return Fail(info, QString::fromStdString(error), false);
    }
    return {std::move(services), std::nullopt, operand};
}

}  // namespace tarvik::ui
